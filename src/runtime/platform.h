#pragma once
// The window behind one interface: the SDL backend implements it; headless
// runs have none.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/renderer.h"
#include "runtime/runtime.h"

namespace rt {

// What the connected game controllers hold now, merged: sticks and triggers
// in -1..1 (y down), buttons by their position on the pad.
struct GamepadState {
    bool connected = false;
    double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    double leftTrigger = 0, rightTrigger = 0;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false, start = false, back = false;
    bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
};

class PlatformWindow {
  public:
    virtual ~PlatformWindow() = default;
    virtual void setFullscreen(bool full) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setCursorVisible(bool visible) = 0;
    // While the player aims in the field, mouse movement stays with the game
    // even at the window's edge: a browser's pointer lock (taken on the next
    // click; Escape gives it back). The desktop's window needs none.
    virtual void holdPointer(bool /*hold*/) {}
    // Turns window events into input for the world; false when the user closed the window.
    // Mouse positions are canvas pixels. Movement and slot keys come by their position on
    // the keyboard (the A, D, W, S and 1-4 of a US layout), whatever the layout.
    virtual bool pollEvents(std::vector<InputEvent>& out) = 0;
    // The window has lost the focus or is minimised: the player is away.
    virtual bool away() const = 0;
    // The size the window has, or comes back at, when it is not full screen.
    virtual void windowedSize(int& w, int& h) const = 0;
    virtual GamepadState gamepad() const = 0;
    // True once the window or its display went away under us (another client
    // destroyed it, the X server died); pollEvents then returns false.
    virtual bool lost() const = 0;
    virtual Renderer& renderer() = 0;
    virtual void present() = 0;
    // Whether present() waits for the display's next refresh (vsync), and so
    // paces the pictures itself.
    virtual bool presentWaitsForDisplay() const { return false; }
};

inline constexpr int kMinWindowWidth = 480, kMinWindowHeight = 256;
// The exit code of a run whose window or display went away.
inline constexpr int kExitDisplayLost = 4;

struct WindowOptions {
    bool fullscreen = true;
    int width = 960, height = 512;              // the window when not full screen
    int canvasWidth = 960, canvasHeight = 512;  // the picture the game draws
    std::string title = "Night Acre";
    std::string iconPath;  // a PNG; "" or a file that cannot be read: the system's default icon
};

// Where the canvas lands in a window of outW x outH pixels: a whole multiple
// when the window holds at least twice the canvas both ways, else the largest
// fit that keeps its shape. Centred; the rest is black bars.
struct CanvasPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    bool integer = false;  // true: nearest-neighbour at a whole multiple
};
CanvasPlacement platform_place_canvas(int outW, int outH, int canvasW, int canvasH);

// Creates the SDL window; on failure returns nullptr and sets error.
PlatformWindow* platform_create_window(const WindowOptions& opt, std::string& error);
void platform_destroy_window(PlatformWindow* w);
// A software renderer into a memory surface of the canvas size (screenshots, tests).
// Upright quads are copied by our own code, to the same pixels as SDL's
// copies; SdlOnly leaves them to SDL, to compare with.
enum class SurfaceCopies { Own, SdlOnly };
Renderer* platform_create_surface_renderer(int w, int h, std::string& error,
                                           SurfaceCopies copies = SurfaceCopies::Own);
void platform_destroy_renderer(Renderer* r);
bool platform_write_png(const std::string& path, int w, int h,
                        const std::vector<std::uint32_t>& rgba, std::string& error);
// Calls frame() once a display frame until it returns false, then returns
// ended()'s result. Here frame() waits for its own time (platform_sleep). In a
// browser the browser's frames call it and this never returns: the caller's
// stack is kept for the two to use, and ended()'s result is the page's exit code.
int platform_run_frames(const std::function<bool()>& frame, const std::function<int()>& ended);
// A frame of that loop works at what the player does not see (the run played
// again up to a point): how long it may before the window has its turn, and
// the next frame is wanted as soon as the window has had it. A desktop window
// waits for the screen's refresh at each look, so it is looked at seldom; a
// page draws nothing and answers nothing until the frame returns.
double platform_unseen_work();
double platform_seconds();              // monotonic
std::string platform_executable_dir();  // the folder of the running executable, or ""
void platform_sleep(double seconds);
bool platform_init_video(std::string& error);
// Shows an error that stops the game from starting in a message box, for a
// player who started it from a menu: always on Windows, elsewhere when stderr
// is not a terminal. Returns once the player has closed it.
void platform_show_fatal_error(const std::string& message);
void platform_quit();

}  // namespace rt

namespace rt {

// Decoding and rasterising, kept in the SDL backend. Pixels are RGBA8 in byte order.
// `path` only names the file in messages; the bytes are its contents.
bool platform_load_image(const std::string& path, std::string_view bytes, int& w, int& h,
                         std::vector<std::uint32_t>& rgba, std::string& error);
struct RasterGlyph {
    int w = 0, h = 0, advance = 0, xoff = 0, yoff = 0;
    bool drawn = false;  // the face (or its fallback) has this character
    std::vector<std::uint32_t> rgba;
};
// Renders ASCII 32..126 (all required) and the Latin-1 and Latin Extended-A
// characters the face has without smoothing; glyphs[c] for each code point c
// below kGlyphCount. Those the face lacks come from `fallbackBytes` (another
// face at the same size, on the first one's baseline) when it is not empty.
bool platform_load_font(const std::string& path, std::string_view bytes, int size,
                        const std::string& fallbackPath, std::string_view fallbackBytes,
                        int& lineHeight, int& ascent, std::vector<RasterGlyph>& glyphs,
                        std::string& error);

}  // namespace rt
