#pragma once
// A headless game that tests start in any room, step, feed keys and mouse to,
// and inspect through the game's own objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assists.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"
#include "support/test_renderer.h"

namespace test {

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // RGBA8 in byte order
    int r(int x, int y) const { return at(x, y) & 255; }
    int g(int x, int y) const { return (at(x, y) >> 8) & 255; }
    int b(int x, int y) const { return (at(x, y) >> 16) & 255; }
    std::uint32_t at(int x, int y) const;
    // Pixels in the rectangle whose colour is within `tol` of (r, g, b).
    int count(int x0, int y0, int x1, int y1, int r, int g, int b, int tol = 40) const;
    bool save(const std::string& path) const;
};

// Takes every vertex, as a window's renderer does, and keeps none.
class DrawnNowhere final : public TestRenderer {
  public:
    void drawTriangles(int, rt::BlendMode, const rt::Vertex*, int, const int*, int) override {}
};

// The RGBA8 pixel (x, y) of a sprite's first frame, as loaded.
std::uint32_t sprite_pixel(const char* sprite, int x, int y);

// Loads the assets and the sounds once per test program.
void load_assets_once();

class Game {
  public:
    struct Options {
        std::string room;  // empty: the menu, as a player starts
        std::uint64_t seed = 1;
        bool pixels = false;  // draw into a software surface, for screenshots
        // Every draw event paints as in a window, into a renderer that keeps nothing:
        // a run seen and a run unseen must be the same game.
        bool drawn = false;
        core::Assists assists{};  // in force from the start; off again when the game goes
    };
    Game();
    explicit Game(const Options& o);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void step(int n = 1);
    void keyDown(int code);
    void keyUp(int code);
    void tapKey(int code);  // down for one step, then up
    void mouse(double x, double y);
    void buttonDown(int button);
    void buttonUp(int button);
    void click(double x, double y, int button = rt::mb_left);  // move, press for one step, release
    std::string roomName() const;
    Image screenshot() const;  // the last drawn frame; needs Options::pixels

  private:
    std::unique_ptr<rt::Renderer> surface_;
};

template <class T>
T* find(int n = 0) {
    return static_cast<T*>(rt::instance_find(T::objectIndex(), n));
}
template <class T>
int count() {
    return rt::instance_number(T::objectIndex());
}

}  // namespace test
