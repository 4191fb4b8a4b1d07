// The SDL backend: window, input, renderers, image and font decoding.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "build_info.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/platform_sdl_gamepad.h"
#include "runtime/strings.h"

namespace rt {
namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

class SdlRenderer final : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* surface) : r_(r), surface_(surface) {}
    ~SdlRenderer() override {
        if (!r_) return;
        for (SDL_Texture* t : pages_)
            if (t) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The display is gone: its textures and renderer cannot be freed through it.
    void abandon() {
        r_ = nullptr;
        pages_.clear();
    }
    void setPage(int page, int w, int h, const std::uint32_t* rgba) override {
        if (page < 0) return;
        if (static_cast<int>(pages_.size()) <= page) pages_.resize(page + 1, nullptr);
        SDL_Texture*& t = pages_[page];
        int tw = 0, th = 0;
        if (t && (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
            // A page of another size: the old texture would be read or written past its end.
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (!t) t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t) SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    }
    bool hasPage(int page) const override {
        return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
    }
    void beginFrame(std::uint32_t rgb) override {
        SDL_SetRenderDrawColor(r_, rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255, 255);
        SDL_RenderClear(r_);
    }
    bool beginCoveredFrame(std::uint32_t rgb) override {
        if (!letterboxed()) return false;
        beginFrame(rgb);  // the bars around the canvas are drawn by nobody else
        return true;
    }
    void drawTriangles(int page, BlendMode blend, const Vertex* v, int nv, const int* idx,
                       int ni) override {
        if (!hasPage(page)) return;
        SDL_Texture* t = pages_[page];
        SDL_SetTextureBlendMode(t, blend == BlendMode::Add      ? SDL_BLENDMODE_ADD
                                   : blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, t, reinterpret_cast<const SDL_Vertex*>(v), nv, idx, ni);
    }
    void canvasSize(int& w, int& h) const override {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
            return;
        }
        SDL_RenderGetLogicalSize(r_, &w, &h);
        if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(r_, &w, &h);
    }
    void endFrame() override {
        if (surface_) SDL_RenderFlush(r_);
    }
    bool readPixels(int& w, int& h, std::vector<std::uint32_t>& rgba) override {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
            rgba.resize(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                std::memcpy(rgba.data() + y * w,
                            static_cast<char*>(surface_->pixels) + y * surface_->pitch, w * 4);
            return true;
        }
        SDL_RenderGetLogicalSize(r_, &w, &h);
        int ow, oh;
        SDL_GetRendererOutputSize(r_, &ow, &oh);
        w = ow;
        h = oh;
        rgba.resize(static_cast<std::size_t>(w) * h);
        return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    }
    SDL_Renderer* sdl() { return r_; }

  private:
    // Whether the canvas, scaled into the window, leaves part of the window uncovered.
    bool letterboxed() const {
        if (surface_) return false;
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(r_, &ow, &oh) != 0) return true;
        SDL_Rect vp;
        float sx = 1, sy = 1;
        SDL_RenderGetViewport(r_, &vp);
        SDL_RenderGetScale(r_, &sx, &sy);
        return std::lround(vp.x * sx) > 0 || std::lround(vp.y * sy) > 0 ||
               std::lround(vp.w * sx) < ow || std::lround(vp.h * sy) < oh;
    }

    SDL_Renderer* r_;
    SDL_Surface* surface_;
    std::vector<SDL_Texture*> pages_;
};

// Xlib's own handlers end the process from inside a call when the window is
// destroyed by another client or the server goes away, so nothing gets saved.
// Ours note it instead, and the frame loop ends the run as usual.
bool gDisplayLost = false;

#if defined(SDL_VIDEO_DRIVER_X11)
Window gXWindow = 0;

int onXError(Display*, XErrorEvent* e) {
    // Errors about other clients' windows (drag and drop, the clipboard) are no loss of ours.
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == gXWindow) {
        gDisplayLost = true;
    } else {
        static bool said = false;
        if (!said)
            std::fprintf(stderr, "nightacre: X error %d (request %d) ignored\n", e->error_code,
                         e->request_code);
        said = true;
    }
    return 0;
}
int onXIOError(Display*) {
    return 0;
}
void onXIOErrorExit(Display*, void*) {
    gDisplayLost = true;
}

// Looked up at run time: libX11 is there whenever SDL runs on X, and the game
// does not link it itself.
void catchXErrors(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gXWindow = info.info.x11.window;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    using SetIOExit = void (*)(Display*, void (*)(Display*, void*), void*);
    auto setError = reinterpret_cast<SetError>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOError>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    auto setIOExit = reinterpret_cast<SetIOExit>(dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler"));
    if (setError) setError(onXError);
    if (setIOError && setIOExit) {
        setIOError(onXIOError);
        setIOExit(info.info.x11.display, onXIOErrorExit, nullptr);
    }
}
#else
void catchXErrors(SDL_Window*) {}
#endif

int keyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
        case SDLK_SPACE:
            return 32;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_TAB:
            return 9;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        default:
            return -1;
    }
}

// Walking and the weapon slots go by where the key sits, so the same four keys
// walk on every layout; the codes stay those of the US letters and digits.
int positionCode(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_A:
            return 'A';
        case SDL_SCANCODE_D:
            return 'D';
        case SDL_SCANCODE_W:
            return 'W';
        case SDL_SCANCODE_S:
            return 'S';
        case SDL_SCANCODE_1:
            return '1';
        case SDL_SCANCODE_2:
            return '2';
        case SDL_SCANCODE_3:
            return '3';
        case SDL_SCANCODE_4:
            return '4';
        default:
            return -1;
    }
}

int gameKey(const SDL_Keysym& k) {
    int code = positionCode(k.scancode);
    if (code >= 0) return code;
    code = keyCode(k.sym);
    // Elsewhere on the keyboard these letters are other keys (AZERTY's A is where Q is).
    for (char c : {'A', 'D', 'W', 'S', '1', '2', '3', '4'})
        if (code == c) return -1;
    return code;
}

int buttonCode(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return mb_left;
        case SDL_BUTTON_RIGHT:
            return mb_right;
        case SDL_BUTTON_MIDDLE:
            return mb_middle;
        default:
            return -1;
    }
}

// The game draws into `canvas` at its own size; present() scales that picture
// into the window: whole multiples where they fit twice, else a fit that keeps
// pixels even (nearest-neighbour to the next whole multiple, then a smooth
// step down), with black bars around.
class SdlWindow final : public PlatformWindow {
  public:
    SdlWindow(SDL_Window* w, SdlRenderer* r, SDL_Texture* canvas, const WindowOptions& opt)
        : w_(w),
          r_(r),
          canvas_(canvas),
          canvasW_(opt.canvasWidth),
          canvasH_(opt.canvasHeight),
          full_(opt.fullscreen),
          obeyGame_(opt.fullscreen),
          windowedW_(opt.width),
          windowedH_(opt.height) {
        // Copied over whatever the window held: every canvas pixel is drawn each frame.
        if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        chooseTarget();
    }
    ~SdlWindow() override {
        if (gDisplayLost) {
            r_->abandon();  // nothing left to free on the server
        } else {
            if (canvas_) SDL_SetRenderTarget(r_->sdl(), nullptr);
            if (bigger_) SDL_DestroyTexture(bigger_);
            if (canvas_) SDL_DestroyTexture(canvas_);
        }
        delete r_;
        if (gDisplayLost) return;
        SDL_DestroyWindow(w_);
    }
    bool lost() const override { return gDisplayLost; }
    void setFullscreen(bool full) override {
        // A window opened on request stays a window until the player presses Alt+Enter.
        if (obeyGame_) switchFullscreen(full);
    }
    void switchFullscreen(bool full) {
        if (full == full_) return;
        if (full) {
            // Cover the display first: without a window manager nothing else would.
            SDL_Rect b;
            int display = SDL_GetWindowDisplayIndex(w_);
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) == 0) {
                SDL_SetWindowPosition(w_, b.x, b.y);
                SDL_SetWindowSize(w_, b.w, b.h);
            }
        }
        if (SDL_SetWindowFullscreen(w_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            full_ = full;
        if (!full_) {
            SDL_SetWindowSize(w_, windowedW_, windowedH_);
            SDL_SetWindowPosition(w_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        updateGrab();
    }
    bool fullscreen() const override { return full_; }
    void setCursorVisible(bool visible) override {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    bool away() const override { return !focused_ || minimised_; }
    void windowedSize(int& w, int& h) const override {
        w = windowedW_;
        h = windowedH_;
    }
    GamepadState gamepad() const override { return pads_.state(); }
    bool pollEvents(std::vector<InputEvent>& out) override {
        if (gDisplayLost) return false;
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            pads_.handle(e);
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    bool down = e.type == SDL_KEYDOWN;
                    if (down && e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                        switchFullscreen(!full_);
                        break;
                    }
                    int code = gameKey(e.key.keysym);
                    if (code < 0) break;
                    if (down)
                        heldKeys_.insert(code);
                    else
                        heldKeys_.erase(code);
                    out.push_back({InputEvent::Kind::Key, code, down, 0, 0});
                    break;
                }
                case SDL_MOUSEMOTION:
                    out.push_back(mouseAt(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    int b = buttonCode(e.button.button);
                    if (b < 0) break;
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    if (down)
                        heldButtons_.insert(b);
                    else
                        heldButtons_.erase(b);
                    out.push_back(mouseAt(e.button.x, e.button.y));
                    out.push_back({InputEvent::Kind::Button, b, down, 0, 0});
                    break;
                }
                case SDL_WINDOWEVENT:
                    windowEvent(e.window, out);
                    break;
                default:
                    break;
            }
        }
        if (!gDisplayLost) chooseTarget();  // the next frame goes where the window's new size says
        return open && !gDisplayLost;
    }
    Renderer& renderer() override { return *r_; }
    void present() override {
        if (gDisplayLost) return;
        SDL_Renderer* r = r_->sdl();
        if (!canvas_ || direct_) {
            SDL_RenderPresent(r);
            return;
        }
        SDL_SetRenderTarget(r, nullptr);
        int ow = 0, oh = 0;
        SDL_GetWindowSizeInPixels(w_, &ow, &oh);
        CanvasPlacement p = platform_place_canvas(ow, oh, canvasW_, canvasH_);
        SDL_Rect dst{p.x, p.y, p.w, p.h};
        if (p.x > 0 || p.y > 0 || p.w < ow || p.h < oh) {  // the bars
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        int step = (p.w + canvasW_ - 1) / canvasW_;  // the whole multiple at or above the fit
        if (p.integer || step < 2 || !ensureBigger(step)) {
            SDL_SetTextureScaleMode(canvas_,
                                    p.integer ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_RenderCopy(r, canvas_, nullptr, &dst);
        } else {
            SDL_SetRenderTarget(r, bigger_);
            SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
            SDL_RenderCopy(r, canvas_, nullptr, nullptr);
            SDL_SetRenderTarget(r, nullptr);
            SDL_SetTextureScaleMode(bigger_, SDL_ScaleModeLinear);
            SDL_RenderCopy(r, bigger_, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        chooseTarget();
    }

  private:
    // Straight into the window while it is the canvas's size: no copy, no clear.
    void chooseTarget() {
        if (!canvas_) return;
        int ow = 0, oh = 0;
        SDL_GetWindowSizeInPixels(w_, &ow, &oh);
        direct_ = ow == canvasW_ && oh == canvasH_;
        SDL_SetRenderTarget(r_->sdl(), direct_ ? nullptr : canvas_);
    }

    void updateGrab() { SDL_SetWindowGrab(w_, full_ && focused_ ? SDL_TRUE : SDL_FALSE); }

    bool ensureBigger(int step) {
        if (bigger_ && biggerStep_ == step) return true;
        if (bigger_) SDL_DestroyTexture(bigger_);
        bigger_ = SDL_CreateTexture(r_->sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    canvasW_ * step, canvasH_ * step);
        if (bigger_) SDL_SetTextureBlendMode(bigger_, SDL_BLENDMODE_NONE);
        biggerStep_ = bigger_ ? step : 0;
        return bigger_ != nullptr;
    }

    // Window coordinates to canvas pixels, through the placement present() uses.
    InputEvent mouseAt(int wx, int wy) const {
        InputEvent ev{InputEvent::Kind::Mouse, 0, false, double(wx), double(wy)};
        if (!canvas_) return ev;  // the renderer's logical size has mapped them already
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(w_, &ww, &wh);
        SDL_GetWindowSizeInPixels(w_, &ow, &oh);
        CanvasPlacement p = platform_place_canvas(ow, oh, canvasW_, canvasH_);
        if (ww <= 0 || wh <= 0 || p.w <= 0 || p.h <= 0) return ev;
        double px = wx * double(ow) / ww, py = wy * double(oh) / wh;
        ev.x = (px - p.x) * canvasW_ / p.w;
        ev.y = (py - p.y) * canvasH_ / p.h;
        return ev;
    }

    void windowEvent(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
        switch (e.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised_ = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (!full_ && !(SDL_GetWindowFlags(w_) & SDL_WINDOW_FULLSCREEN)) {
                    windowedW_ = std::max(e.data1, kMinWindowWidth);
                    windowedH_ = std::max(e.data2, kMinWindowHeight);
                    // Without a window manager nothing else holds the minimum.
                    if (windowedW_ != e.data1 || windowedH_ != e.data2)
                        SDL_SetWindowSize(w_, windowedW_, windowedH_);
                }
                return;
            default:
                return;
        }
        if (away()) {
            // Nothing stays held while the player is away.
            for (int k : heldKeys_) out.push_back({InputEvent::Kind::Key, k, false, 0, 0});
            for (int b : heldButtons_) out.push_back({InputEvent::Kind::Button, b, false, 0, 0});
            heldKeys_.clear();
            heldButtons_.clear();
        }
        updateGrab();
    }

    SDL_Window* w_;
    SdlRenderer* r_;
    SDL_Texture* canvas_;
    bool direct_ = false;  // drawing into the window itself, not the canvas
    SDL_Texture* bigger_ = nullptr;
    int biggerStep_ = 0;
    int canvasW_, canvasH_;
    bool full_;
    bool obeyGame_;
    bool focused_ = true;
    bool minimised_ = false;
    int windowedW_, windowedH_;
    std::set<int> heldKeys_, heldButtons_;
    SdlGamepads pads_;
};

bool gVideo = false;
bool gTtf = false;

bool ensureTtf(std::string& error) {
    if (gTtf) return true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    gTtf = true;
    return true;
}

}  // namespace

bool platform_init_video(std::string& error) {
    if (gVideo) return true;
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The window's class is the desktop entry's name, so docks and task bars
    // match the window to it (read from the environment when video starts).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", NA_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", NA_APP_ID, 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without a Wayland display, trying Wayland only adds its own complaint to ours.
    if (!(asked && *asked) && !(wayland && *wayland))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    const char* display = std::getenv("DISPLAY");
    const std::string noDisplay =
        display && *display ? "no display to open a window on (DISPLAY " + printable(display) +
                                  " cannot be reached)"
                            : std::string("no display to open a window on (DISPLAY is not set)");
#else
    const std::string noDisplay = "no display to open a window on";
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (asked && *asked) {
            // The driver asked for is at fault, not the display.
            error = "the video driver SDL_VIDEODRIVER=" + printable(asked) +
                    " cannot be started (" + SDL_GetError() + ")";
            return false;
        }
        error = noDisplay;
#if !defined(SDL_VIDEO_DRIVER_X11)
        error += std::string(" (") + SDL_GetError() + ")";
#endif
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a game
    // running invisibly helps no one unless someone asked for that driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
         !std::strcmp(driver, "evdev")) &&
        !(asked && !std::strcmp(asked, driver))) {
        error = noDisplay;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    gVideo = true;
    return true;
}

namespace {
// Whether the renderer is a GL that rasterises on the CPU (Mesa's llvmpipe and
// its kin, as on machines without a GPU). Through it every frame is filled in
// software a second time, by threads that cost more to wake than they save.
bool onSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
#if defined(_WIN32) && !defined(_WIN64)
    using GetString = const unsigned char*(__stdcall*)(unsigned);
#else
    using GetString = const unsigned char* (*)(unsigned);
#endif
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// A machine with no GPU device at all, where GL could only be a software one.
// Not even tried there: starting it costs 65 MB and a fifth of a second.
bool noGpuDevice() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return false;
#endif
}

// SDL's own software renderer, shown by a plain window framebuffer.
SDL_Renderer* createSoftwareRenderer(SDL_Window* w) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* createRenderer(SDL_Window* w) {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool ours = !(asked && *asked);  // a driver named there is used as it is
    if (ours && noGpuDevice())
        if (SDL_Renderer* r = createSoftwareRenderer(w)) return r;
    // In step with the display where it offers that; the pacer keeps the game's own time.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r || !ours || !onSoftwareGl(r)) return r;
    // The same pixels for a fifth of the CPU.
    SDL_DestroyRenderer(r);
    r = createSoftwareRenderer(w);
    return r ? r : SDL_CreateRenderer(w, -1, 0);
}
}  // namespace

PlatformWindow* platform_create_window(const WindowOptions& opt, std::string& error) {
    if (!platform_init_video(error)) return nullptr;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowOptions o = opt;
    // A kept size larger than the screen (another monitor, a damaged file) shrinks to fit it.
    SDL_Rect usable;
    const bool bounded =
        SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    o.width = std::max(bounded ? std::min(o.width, usable.w) : o.width, kMinWindowWidth);
    o.height = std::max(bounded ? std::min(o.height, usable.h) : o.height, kMinWindowHeight);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w0 = o.width, h0 = o.height;
    SDL_DisplayMode desktop;
    if (opt.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Sized to the desktop from the start, so it covers the screen even where no
        // window manager resizes it.
        x = y = 0;
        w0 = desktop.w;
        h0 = desktop.h;
    }
    SDL_Window* w = SDL_CreateWindow(opt.title.c_str(), x, y, w0, h0, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, kMinWindowWidth, kMinWindowHeight);
    if (!opt.iconPath.empty()) {
        // Without it the window still opens, with the system's icon.
        if (SDL_Surface* icon = IMG_Load(opt.iconPath.c_str())) {
            SDL_SetWindowIcon(w, icon);
            SDL_FreeSurface(icon);
        }
    }
    SDL_Renderer* r = createRenderer(w);
    if (!r) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_Texture* canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                            o.canvasWidth, o.canvasHeight);
    if (!canvas) {
        // No drawing into textures here: the renderer scales on its own, less evenly.
        SDL_RenderSetLogicalSize(r, o.canvasWidth, o.canvasHeight);
        SDL_RenderSetIntegerScale(r, SDL_FALSE);
    }
    gDisplayLost = false;
    catchXErrors(w);
    auto* win = new SdlWindow(w, new SdlRenderer(r, nullptr), canvas, o);
    win->setCursorVisible(false);
    return win;
}

CanvasPlacement platform_place_canvas(int outW, int outH, int canvasW, int canvasH) {
    CanvasPlacement p;
    if (outW <= 0 || outH <= 0 || canvasW <= 0 || canvasH <= 0) return p;
    int whole = std::min(outW / canvasW, outH / canvasH);
    if (whole >= 2) {
        p.integer = true;
        p.w = canvasW * whole;
        p.h = canvasH * whole;
    } else if (outW * canvasH <= outH * canvasW) {  // the width limits
        p.w = outW;
        p.h = std::max(1, static_cast<int>(std::lround(double(outW) * canvasH / canvasW)));
    } else {
        p.h = outH;
        p.w = std::max(1, static_cast<int>(std::lround(double(outH) * canvasW / canvasH)));
    }
    if (p.w == canvasW && p.h == canvasH) p.integer = true;
    p.x = (outW - p.w) / 2;
    p.y = (outH - p.h) / 2;
    return p;
}

void platform_destroy_window(PlatformWindow* w) {
    delete w;
}

Renderer* platform_create_surface_renderer(int w, int h, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot create a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(s);
        return nullptr;
    }
    return new SdlRenderer(r, s);
}

void platform_destroy_renderer(Renderer* r) {
    delete r;
}

bool platform_write_png(const std::string& path, int w, int h,
                        const std::vector<std::uint32_t>& rgba, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(rgba.data()), w,
                                                        h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Screenshots are opaque, whatever alpha the drawing left behind.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!opaque) {
        error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written and checked after closing: a full disk is
    // an error, not a truncated file reported as written.
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(opaque);
        error = SDL_GetError();
        return false;
    }
    rw->hidden.unknown.data1 = &png;
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    int rc = IMG_SavePNG_RW(opaque, rw, 1);
    SDL_FreeSurface(opaque);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return file_write(path, png, error);
}

bool platform_load_image(const std::string& path, std::string_view bytes, int& w, int& h,
                         std::vector<std::uint32_t>& rgba, std::string& error) {
    SDL_Surface* raw =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!raw) {
        error = "cannot load " + path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = "cannot convert " + path + ": " + SDL_GetError();
        return false;
    }
    w = s->w;
    h = s->h;
    rgba.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + y * w, static_cast<char*>(s->pixels) + y * s->pitch, w * 4);
    SDL_FreeSurface(s);
    return true;
}

bool platform_load_font(const std::string& path, std::string_view bytes, int size, int& lineHeight,
                        int& ascent, std::vector<RasterGlyph>& glyphs, std::string& error) {
    if (!ensureTtf(error)) return false;
    TTF_Font* f =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, size);
    if (!f) {
        error = "cannot load " + path + ": " + TTF_GetError();
        return false;
    }
    TTF_SetFontHinting(f, TTF_HINTING_MONO);
    lineHeight = TTF_FontLineSkip(f);
    ascent = TTF_FontAscent(f);
    glyphs.assign(128, RasterGlyph{});
    const SDL_Color white{255, 255, 255, 255};
    std::string missing;  // a damaged or cut-down font loses prices, ammunition and slot numbers
    for (int c = 32; c < 127; ++c) {
        RasterGlyph& g = glyphs[c];
        int minx, maxx, miny, maxy, adv;
        if (!TTF_GlyphIsProvided(f, static_cast<Uint16>(c)) ||
            TTF_GlyphMetrics(f, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) {
            missing += static_cast<char>(c);
            continue;
        }
        g.advance = adv;
        if (c == ' ') continue;
        // Solid rendering: crisp pixels, no smoothing.
        SDL_Surface* s = TTF_RenderGlyph_Solid(f, static_cast<Uint16>(c), white);
        if (!s) {
            missing += static_cast<char>(c);
            continue;
        }
        g.w = s->w;
        g.h = s->h;
        g.rgba.assign(static_cast<std::size_t>(g.w) * g.h, 0);
        SDL_LockSurface(s);
        for (int y = 0; y < g.h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < g.w; ++x)
                if (row[x] != 0) g.rgba[y * g.w + x] = 0xFFFFFFFFu;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    if (!missing.empty()) {
        error = path + ": the font lacks " + std::to_string(missing.size()) +
                " of the characters the game draws (" + printable(missing, 40) + ")";
        TTF_CloseFont(f);
        return false;
    }
    TTF_CloseFont(f);
    return true;
}

double platform_seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string platform_executable_dir() {
    char* p = SDL_GetBasePath();
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    return dir;
}

std::string platform_config_dir() {
#ifdef _WIN32
    char* p = SDL_GetPrefPath("", "nightacre");
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    return dir;
#else
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/nightacre";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/nightacre";
    return {};
#endif
}

void platform_show_fatal_error(const std::string& message) {
#ifndef _WIN32
    if (isatty(STDERR_FILENO)) return;  // the terminal has shown it already
#endif
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Night Acre cannot start", message.c_str(),
                             nullptr);
}

void platform_sleep(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000)));
}

void platform_quit() {
    if (gTtf) TTF_Quit();
    gTtf = false;
    gVideo = false;
    if (gDisplayLost) {
        // Closing a dead display connection is not safe; leave only the rest.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_Quit();
}

}  // namespace rt
