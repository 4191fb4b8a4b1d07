#pragma once
// What the SDL backend's files share; nothing outside src/runtime/platform_sdl*
// includes this.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/renderer.h"

namespace rt::sdl {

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

// Set once the window or its display went away under the game (see
// platform_sdl_x11.cpp); nothing may be freed through the display after that.
extern bool gDisplayLost;
// Notes X errors about our window instead of letting Xlib end the process;
// before video starts, and again for each window.
void catchXErrorsEarly();
void catchXErrors(SDL_Window* w);
// The window is being closed: a display lost now ends the process at once.
void xClosing();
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

// The renderer a window draws with: the GPU's, or SDL's software one where GL
// would only rasterise on the CPU.
SDL_Renderer* createRenderer(SDL_Window* w);

void quitFonts();

}  // namespace rt::sdl
