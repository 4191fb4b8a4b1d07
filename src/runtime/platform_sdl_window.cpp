// The SDL window: events to input, full screen, and the canvas scaled into it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "runtime/assets.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/platform_sdl_gamepad.h"
#include "runtime/platform_sdl_internal.h"

namespace rt {
namespace {
using namespace sdl;

// A browser's pointer lock: SDL's relative mode there, which still reports
// positions in the window. The desktop's window needs none.
void lockPointer(bool lock) {
#ifdef __EMSCRIPTEN__
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
#else
    (void)lock;
#endif
}

// The game draws into `canvas` at its own size; present() scales that picture
// into the window: whole multiples where they fit twice, else a fit that keeps
// pixels even (nearest-neighbour to the next whole multiple, then a smooth
// step down), with black bars around. Drawn in software, the canvas is a memory
// surface in the window's format and present() writes it into the window's own
// surface (SoftwareFrame); else it is a texture the GPU scales.

// Read and checked as every image the game loads; without it the window still
// opens, with the system's icon, and says which file it could not take.
void setIcon(SDL_Window* w, const std::string& path) {
    constexpr std::size_t kMaxIconBytes = std::size_t(1) << 20;
    std::string bytes, error;
    int iw = 0, ih = 0;
    std::vector<std::uint32_t> rgba;
    bool ok = file_read(path, kMaxIconBytes, bytes, error);
    if (ok && !check_png(bytes, iw, ih, error)) {
        error = path + ": " + error;
        ok = false;
    }
    if (ok && platform_load_image(path, bytes, iw, ih, rgba, error)) {
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), iw, ih, 32, iw * 4,
                                                                   SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(w, icon);
            SDL_FreeSurface(icon);
            return;
        }
        error = path + ": " + SDL_GetError();
    }
    if (!error.empty() && error.back() == '.') error.pop_back();
    std::fprintf(stderr, "nightacre: %s; the window has the system's icon\n", error.c_str());
}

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
            if (!software()) r_->abandon();  // nothing left to free on the server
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
    bool software() const { return r_->surface() != nullptr; }
    bool presentWaitsForDisplay() const override {
        SDL_RendererInfo info;
        return !software() && SDL_GetRendererInfo(r_->sdl(), &info) == 0 &&
               (info.flags & SDL_RENDERER_PRESENTVSYNC);
    }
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
    void holdPointer(bool hold) override {
        if (hold == pointerHeld_) return;
        pointerHeld_ = hold;
        lockPointer(hold);
    }
    bool away() const override { return !focused_ || minimised_; }
    void windowedSize(int& w, int& h) const override {
        w = windowedW_;
        h = windowedH_;
    }
    GamepadState gamepad() const override { return pads_.state(); }
    bool pollEvents(std::vector<InputEvent>& out) override {
        if (gDisplayLost) return false;
        bool open = true;
        xGuarded([&] { pumpEvents(out, open); });
        if (!gDisplayLost) chooseTarget();  // the next frame goes where the window's new size says
        return open && !gDisplayLost;
    }
    Renderer& renderer() override { return *r_; }
    void present() override {
        if (gDisplayLost) return;
        xGuarded([&] { showFrame(); });
    }

  private:
    // Only the trivially destroyed may live in these two: a display lost inside
    // SDL's calls jumps straight back to xGuarded (see platform_sdl_x11.cpp).
    void pumpEvents(std::vector<InputEvent>& out, bool& open) {
        SDL_Event e;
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
    }
    void showFrame() {
        if (software()) {
            frame_.show(w_, r_->surface());
            return;
        }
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
        if (!canvas_ && !software()) return ev;  // the renderer's logical size has mapped them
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
    SoftwareFrame frame_;
    int canvasW_, canvasH_;
    bool full_;
    bool obeyGame_;
    bool focused_ = true;
    bool minimised_ = false;
    bool pointerHeld_ = false;
    int windowedW_, windowedH_;
    std::set<int> heldKeys_, heldButtons_;
    SdlGamepads pads_;
};

PlatformWindow* startWindow(SDL_Window* w, SdlRenderer* r, SDL_Texture* canvas,
                            const WindowOptions& o) {
    gDisplayLost = false;
    catchXErrors(w);
    auto* win = new SdlWindow(w, r, canvas, o);
    win->setCursorVisible(false);
    return win;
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
    if (o.width == o.canvasWidth && o.height == o.canvasHeight) {
        // The picture's own size, which no player chose: on a scaled desktop (200 %)
        // as large as the desktop draws everything else, so it is not tiny.
        double scale = sdl::desktopScale();
        if (bounded)
            scale = std::min({scale, double(usable.w) / o.width, double(usable.h) / o.height});
        if (scale > 1) {
            o.width = static_cast<int>(std::lround(o.width * scale));
            o.height = static_cast<int>(std::lround(o.height * scale));
        }
    }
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
    if (!opt.iconPath.empty()) setIcon(w, opt.iconPath);
    bool software = false;
    SDL_Renderer* r = sdl::createRenderer(w, software);
    if (software) {
        // The canvas in the window's own format, so showing it is a plain copy.
        SDL_Surface* ws = SDL_GetWindowSurface(w);
        sdl::SdlRenderer* canvas =
            ws ? sdl::createCanvasRenderer(o.canvasWidth, o.canvasHeight, ws->format->format, error)
               : nullptr;
        if (canvas) return startWindow(w, canvas, nullptr, o);
        r = SDL_CreateRenderer(w, -1, 0);  // no surface to draw into: whatever SDL offers
    }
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
    return startWindow(w, new sdl::SdlRenderer(r, nullptr), canvas, o);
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
    sdl::xClosing();
    delete w;
}

}  // namespace rt
