/*
 * Runs the game without a window: loads the assets, sets up the world, and passes steps, keys and
 * mouse input on to the runtime. The world, its renderer and core::assists are global, so a Game
 * takes them over in its constructor and resets them in its destructor; two at once would share
 * them. Problems are reported as test failures while the calling code carries on.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/game.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/platform.h"
#include "runtime/random.h"

namespace test {

// Outside the image every channel reads 0, so a rectangle for count() may reach past the edge;
// there it matches only colours within tol of black.
std::uint32_t Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return px[static_cast<std::size_t>(y) * w + x];
}

// Both corners are included: (0, 0) to (9, 9) looks at 100 pixels. The tolerance holds per
// channel, and alpha is ignored.
int Image::count(int x0, int y0, int x1, int y1, int rr, int gg, int bb, int tol) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (std::abs(r(x, y) - rr) <= tol && std::abs(g(x, y) - gg) <= tol &&
                std::abs(b(x, y) - bb) <= tol)
                ++n;
    return n;
}

bool Image::save(const std::string& path) const {
    std::string err;
    return rt::platform_write_png(path, w, h, px, err);
}

std::uint32_t sprite_pixel(const char* sprite, int x, int y) {
    const rt::Sprite* s = rt::sprite_get(rt::sprite_find(sprite));
    if (!s) {
        ADD_FAILURE() << "no sprite " << sprite;
        return 0;
    }
    if (x < 0 || y < 0 || x >= s->width || y >= s->height) {
        ADD_FAILURE() << "(" << x << ", " << y << ") is outside " << sprite;
        return 0;
    }
    int w, h;
    const std::uint32_t* px;
    rt::atlas_page_pixels(s->frames[0].page, w, h, px);
    // w is the width of the atlas page, not of the sprite. For a frame at (100, 20) on a page 2048
    // wide, pixel (3, 5) is index 25 * 2048 + 103 = 51303.
    return px[(s->frames[0].py + y) * w + s->frames[0].px + x];
}

void load_assets_once() {
    // Set only after both loads succeed, so a failed load is tried again by the next caller.
    static bool done = false;
    if (done) return;
    std::string err;
    if (!rt::assets_load(NA_TEST_ASSET_DIR, err)) FAIL() << err;
    rt::audio_init_headless();
    if (!rt::audio_load_sounds(NA_TEST_ASSET_DIR, err)) FAIL() << err;
    done = true;
}

Game::Game() : Game(Options{}) {}

Game::Game(const Options& o) {
    load_assets_once();
    std::string err;
    if (!game::setup(err)) ADD_FAILURE() << err;
    game::set_start_room(o.room.empty() ? -1 : rt::room_find(o.room));
    if (!o.room.empty() && rt::room_find(o.room) < 0) ADD_FAILURE() << "no room " << o.room;
    rt::random_force_seed(true, o.seed);
    if (o.pixels) {
        surface_.reset(rt::platform_create_surface_renderer(960, 512, err));
        if (!surface_) ADD_FAILURE() << err;
    } else if (o.drawn) {
        surface_ = std::make_unique<DrawnNowhere>();
    }
    // Renderer, seed and assists are set before world_start so that they already hold when the
    // world starts. With neither pixels nor drawn, the renderer is null.
    rt::world_set_renderer(surface_.get());
    core::assists = o.assists;
    rt::world_start(0);
}

Game::~Game() {
    // surface_ is freed only after this body, so the world lets go of the renderer while it still
    // exists.
    rt::world_reset();
    rt::world_set_renderer(nullptr);
    core::assists = {};
}

void Game::step(int n) {
    for (int i = 0; i < n; ++i) rt::world_step();
}

void Game::keyDown(int code) {
    rt::world_input({rt::InputEvent::Kind::Key, code, true, 0, 0});
}
void Game::keyUp(int code) {
    rt::world_input({rt::InputEvent::Kind::Key, code, false, 0, 0});
}
void Game::tapKey(int code) {
    // The step must come between press and release for the game to run with the key down; the
    // release waits for the next step.
    keyDown(code);
    step();
    keyUp(code);
}
void Game::mouse(double x, double y) {
    rt::world_input({rt::InputEvent::Kind::Mouse, 0, false, x, y});
}
void Game::buttonDown(int b) {
    rt::world_input({rt::InputEvent::Kind::Button, b, true, 0, 0});
}
void Game::buttonUp(int b) {
    rt::world_input({rt::InputEvent::Kind::Button, b, false, 0, 0});
}
void Game::click(double x, double y, int button) {
    mouse(x, y);
    buttonDown(button);
    step();
    buttonUp(button);
}

std::string Game::roomName() const {
    return rt::room_get_name(rt::room);
}

Image Game::screenshot() const {
    Image img;
    if (!surface_) {
        ADD_FAILURE() << "screenshot() needs Options::pixels";
        return img;
    }
    surface_->readPixels(img.w, img.h, img.px);
    return img;
}

}  // namespace test
