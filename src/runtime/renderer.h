#pragma once
// One renderer interface for the window, the screenshot surface and the
// pixel-dropping fast path. Everything is textured triangles from atlas pages.
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Opaque writes the source as it is, without reading what lies beneath.
enum class BlendMode { Normal = 0, Add = 1, Opaque = 2 };

struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// A page the drawing code fills itself (a backdrop composed with its tint),
// numbered clear of the atlas pages.
inline constexpr int kComposedPage = 255;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Uploads (or re-uploads) page `page` as RGBA8 pixels.
    virtual void setPage(int page, int w, int h, const std::uint32_t* rgba) = 0;
    virtual bool hasPage(int page) const = 0;
    // Starts a frame cleared to clearRgb.
    virtual void beginFrame(std::uint32_t clearRgb) = 0;
    // Starts a frame whose first triangles cover the whole canvas opaquely, so the
    // canvas needs no clear. True if the backend cleared it anyway.
    virtual bool beginCoveredFrame(std::uint32_t clearRgb) {
        beginFrame(clearRgb);
        return true;
    }
    virtual void drawTriangles(int page, BlendMode blend, const Vertex* v, int nv, const int* idx,
                               int ni) = 0;
    virtual void endFrame() = 0;
    // False when the pixels go nowhere: the drawing code then builds no vertices.
    virtual bool takesGeometry() const { return true; }
    // The canvas in pixels; 0 x 0 when the backend cannot say, and then every frame is cleared.
    virtual void canvasSize(int& w, int& h) const { w = h = 0; }
    // Reads the last finished frame as RGBA8 (canvas size); false if the backend keeps no pixels.
    virtual bool readPixels(int& w, int& h, std::vector<std::uint32_t>& rgba) {
        (void)w;
        (void)h;
        (void)rgba;
        return false;
    }
};

// Drops every pixel. Draw events still run their keep parts, for what they
// change in the game; their paint parts do not run (draw_takes_geometry).
class NullRenderer final : public Renderer {
  public:
    void setPage(int page, int, int, const std::uint32_t*) override;
    bool hasPage(int page) const override;
    void beginFrame(std::uint32_t) override {}
    void drawTriangles(int, BlendMode, const Vertex*, int, const int*, int) override {}
    void endFrame() override {}
    bool takesGeometry() const override { return false; }

  private:
    std::vector<bool> pages_;
};

}  // namespace rt
