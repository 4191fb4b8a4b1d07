#pragma once
// What the SDL backend's files share; nothing outside src/runtime/platform_sdl*
// includes this.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/renderer.h"

namespace rt::sdl {

// An atlas page's pixels as the software renderer holds them (RGBA32).
struct PagePixels {
    const std::uint32_t* px = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
    unsigned version = 0;  // counts the uploads: prepared copies of older pixels are stale
};

// A rectangle copy as SDL's software renderer would make it of a quad: from
// (sx, sy, sw, sh) of the page to (dx, dy, dw, dh) of the canvas, modulated by rgba.
struct CopyRect {
    int sx = 0, sy = 0, sw = 0, sh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    std::uint32_t rgba = 0;
};

// Copies upright quads into an XRGB8888 canvas with the arithmetic of SDL's own
// rectangle copies, so the same pixels, several times faster (platform_sdl_copy.cpp).
class CanvasCopier {
  public:
    // The copy SDL would make of the quad, when it would copy it as a plain
    // rectangle wholly inside the canvas; false when SDL must draw it itself.
    static bool plan(const Vertex* quad, int texW, int texH, int canvasW, int canvasH, CopyRect& c);
    void copy(SDL_Surface* canvas, const PagePixels& page, BlendMode blend, const CopyRect& c);

  private:
    struct Key {
        const std::uint32_t* page = nullptr;
        unsigned version = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        std::uint32_t rgba = 0;
        BlendMode blend = BlendMode::Normal;
        bool operator==(const Key&) const = default;
    };
    // A source rectangle modulated and premultiplied as SDL does per pixel, as
    // canvas pixels; for Normal blending 255 - alpha in the top byte.
    struct Prepared {
        Key key;
        bool valid = false;
        std::vector<std::uint32_t> texels;
        std::vector<char> rowEmpty;  // rows that leave the canvas as it is
    };
    static constexpr std::size_t kCacheSize = 64;
    static constexpr long kMaxKeptTexels = 64 * 64;  // at most 1 MB kept in all
    static void prepareRow(const std::uint32_t* src, int n, std::uint32_t rgba, BlendMode blend,
                           std::uint32_t* out);
    // Row y of c's source into out; true when it leaves the canvas as it is.
    static bool prepareRow(const PagePixels& page, const CopyRect& c, int y, BlendMode blend,
                           std::uint32_t* out);
    const Prepared& prepared(const PagePixels& page, BlendMode blend, const CopyRect& c);

    std::vector<int> xs_;             // the source column of each destination column
    std::vector<std::uint32_t> row_;  // a large source's row, prepared
    Prepared cache_[kCacheSize];
};

class SdlRenderer final : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* surface, bool ownCopies = true)
        : r_(r),
          surface_(surface),
          // Quads are copied by our own code only into the canvas format whose arithmetic it knows.
          copies_(ownCopies && surface && surface->format->format == SDL_PIXELFORMAT_XRGB8888 &&
                  SDL_PIXELFORMAT_RGBA32 == SDL_PIXELFORMAT_ABGR8888) {}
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
        if (static_cast<int>(pages_.size()) <= page) {
            pages_.resize(page + 1, nullptr);
            pixels_.resize(page + 1);
        }
        SDL_Texture*& t = pages_[page];
        int tw = 0, th = 0;
        if (t && (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
            // A page of another size: the old texture would be read or written past its end.
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        // Streaming where our copies read the pixels the software renderer holds.
        if (!t)
            t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32,
                                  copies_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                  w, h);
        if (t) SDL_UpdateTexture(t, nullptr, rgba, w * 4);
        const unsigned version = pixels_[page].version + 1;
        pixels_[page] = PagePixels{};
        pixels_[page].version = version;
        void* px = nullptr;
        int pitch = 0;
        if (t && copies_ && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
            // The software renderer's texture is a surface that stays where it is.
            pixels_[page] =
                PagePixels{static_cast<const std::uint32_t*>(px), pitch / 4, w, h, version};
            SDL_UnlockTexture(t);
        }
    }
    bool hasPage(int page) const override {
        return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
    }
    void beginFrame(std::uint32_t rgb) override {
        SDL_SetRenderDrawColor(r_, rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255, 255);
        SDL_RenderClear(r_);
        queued_ = true;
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
        if (copies_ && pixels_[page].px) {
            drawCopying(page, blend, v, nv, idx, ni);
            return;
        }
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
        queued_ = false;
    }
    bool readPixels(int& w, int& h, std::vector<std::uint32_t>& rgba) override {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
            rgba.resize(static_cast<std::size_t>(w) * h);
            // The canvas is in the window's format; where that has no alpha it reads as opaque.
            return SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels,
                                     surface_->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                     w * 4) == 0;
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
    SDL_Surface* surface() { return surface_; }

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

    // The quads SDL would copy as rectangles copied by copier_, the rest drawn by
    // SDL, in their order (platform_sdl_copy.cpp).
    void drawCopying(int page, BlendMode blend, const Vertex* v, int nv, const int* idx, int ni);

    SDL_Renderer* r_;
    SDL_Surface* surface_;
    bool copies_;          // quads may be copied by copier_
    bool queued_ = false;  // SDL holds drawing it has not done yet
    std::vector<SDL_Texture*> pages_;
    std::vector<PagePixels> pixels_;
    CanvasCopier copier_;
};

// The pixel format SDL's software renderer draws fastest into where no window
// says otherwise: the one X and most displays show.
inline constexpr Uint32 kSoftwareCanvasFormat = SDL_PIXELFORMAT_XRGB8888;

// Shows a canvas drawn in software in a window: scaled straight into the
// window's surface (platform_sdl_frame.cpp).
class SoftwareFrame {
  public:
    SoftwareFrame() = default;
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;
    ~SoftwareFrame();
    // False when the window has no surface to show it in.
    bool show(SDL_Window* window, SDL_Surface* canvas);

  private:
    bool ensureBigger(const SDL_Surface* canvas, int step);
    SDL_Surface* bigger_ = nullptr;  // the canvas at a whole multiple, for a fit between two
    int biggerStep_ = 0;
};

// Set once the window or its display went away under the game (see
// platform_sdl_x11.cpp); nothing may be freed through the display after that.
extern bool gDisplayLost;
// Notes X errors about our window instead of letting Xlib end the process;
// before video starts, and again for each window.
void catchXErrorsEarly();
void catchXErrors(SDL_Window* w);
// The window is being closed: a display lost now ends the process at once.
void xClosing();
// Runs fn(ctx), SDL calls that speak to X. When the window's connection dies
// inside, Xlib's handler jumps straight back here, past SDL's X code, which
// would go on reading the replies a dead connection no longer gives (and crash).
// So nothing in fn's frames may need destroying.
void xGuardedCall(void (*fn)(void*), void* ctx);
template <class F>
void xGuarded(F&& f) {
    using Fn = std::remove_reference_t<F>;
    xGuardedCall([](void* p) { (*static_cast<Fn*>(p))(); }, &f);
}
// How much larger than its pixels the desktop draws (1 unscaled, 2 at 200 %):
// GDK_SCALE, else the Xft.dpi resource over 96 on X11; the display's DPI over
// 96 on Windows; 1 where the system scales windows itself (Wayland) or says nothing.
double desktopScale();
// The same from the strings an X desktop gives: GDK_SCALE and the resource
// manager's text (Xft.dpi: 144). 1 where neither says anything usable.
double x11Scale(const char* gdkScale, const char* resources);

// The game's key code for an SDL key (by position for walking and the slots), or -1.
int gameKey(const SDL_Keysym& k);
// The game's mouse button for an SDL one, or -1.
int buttonCode(Uint8 b);

// The renderer a window draws with: the GPU's, or null where SDL's software
// renderer should draw instead (no GPU, GL that would only rasterise on the
// CPU, or the software renderer asked for by name); `software` then says so.
SDL_Renderer* createRenderer(SDL_Window* w, bool& software);
// SDL's software renderer into a memory canvas of that format (null on failure);
// ownCopies: upright quads copied by CanvasCopier.
SdlRenderer* createCanvasRenderer(int w, int h, Uint32 format, std::string& error,
                                  bool ownCopies = true);

void quitFonts();

}  // namespace rt::sdl
