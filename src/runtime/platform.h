#pragma once
// The window behind one interface: the SDL backend implements it; headless
// runs have none.
#include <string>
#include <vector>

#include "runtime/renderer.h"
#include "runtime/runtime.h"

namespace rt {

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    virtual void setFullscreen(bool full) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setCursorVisible(bool visible) = 0;
    // Turns window events into input for the world; false when the user closed the window.
    virtual bool pollEvents(std::vector<InputEvent>& out) = 0;
    // True once the window or its display went away under us (another client
    // destroyed it, the X server died); pollEvents then returns false.
    virtual bool lost() const = 0;
    virtual Renderer& renderer() = 0;
    virtual void present() = 0;
};

struct WindowOptions {
    bool fullscreen = true;
    int width = 960, height = 512;
    std::string title = "Night Acre";
};

// Creates the SDL window; on failure returns nullptr and sets error.
PlatformWindow* platform_create_window(const WindowOptions& opt, std::string& error);
void platform_destroy_window(PlatformWindow* w);
// A software renderer into a memory surface of the canvas size (screenshots, tests).
Renderer* platform_create_surface_renderer(int w, int h, std::string& error);
void platform_destroy_renderer(Renderer* r);
bool platform_write_png(const std::string& path, int w, int h, const std::vector<std::uint32_t>& rgba,
                        std::string& error);
double platform_seconds();  // monotonic
std::string platform_executable_dir();  // the folder of the running executable, or ""
void platform_sleep(double seconds);
bool platform_init_video(std::string& error);
void platform_quit();

}  // namespace rt

namespace rt {

// Decoding and rasterising, kept in the SDL backend. Pixels are RGBA8 in byte order.
bool platform_load_image(const std::string& path, int& w, int& h, std::vector<std::uint32_t>& rgba,
                         std::string& error);
struct RasterGlyph {
    int w = 0, h = 0, advance = 0, xoff = 0;
    std::vector<std::uint32_t> rgba;
};
// Renders ASCII 32..126 without smoothing; glyphs[c] for each code c.
bool platform_load_font(const std::string& path, int size, int& lineHeight, int& ascent,
                        std::vector<RasterGlyph>& glyphs, std::string& error);

}  // namespace rt
