// Showing a canvas drawn in software: the frame scaled straight into the
// window's own surface, in the window's pixel format, and only the bars around
// it cleared. A plain doubling of the pixels, where SDL's renderer would
// convert and stretch them through a texture.
#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "runtime/platform.h"
#include "runtime/platform_sdl_internal.h"

namespace rt::sdl {
namespace {

std::uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
}

// Each canvas pixel as a k x k block at (x0, y0) of dst: the first row of each
// block is spread out, the others are copies of it.
void scaleWhole(SDL_Surface* src, SDL_Surface* dst, int x0, int y0, int k) {
    const int w = src->w;
    for (int y = 0; y < src->h; ++y) {
        const std::uint32_t* s = rowOf(src, y);
        std::uint32_t* d = rowOf(dst, y0 + y * k) + x0;
        if (k == 1) {
            std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
            continue;
        }
        if (k == 2) {
            for (int x = 0; x < w; ++x) d[2 * x] = d[2 * x + 1] = s[x];
        } else {
            for (int x = 0; x < w; ++x)
                for (int j = 0; j < k; ++j) d[k * x + j] = s[x];
        }
        for (int j = 1; j < k; ++j)
            std::memcpy(rowOf(dst, y0 + y * k + j) + x0, d, static_cast<std::size_t>(w) * k * 4);
    }
}

// The window outside the picture: up to four black bars.
void clearBars(SDL_Surface* ws, const SDL_Rect& pic) {
    const Uint32 black = SDL_MapRGB(ws->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, ws->w, pic.y},
                              {0, pic.y + pic.h, ws->w, ws->h - pic.y - pic.h},
                              {0, pic.y, pic.x, pic.h},
                              {pic.x + pic.w, pic.y, ws->w - pic.x - pic.w, pic.h}};
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_FillRect(ws, &b, black);
}

}  // namespace

SoftwareFrame::~SoftwareFrame() {
    if (bigger_) SDL_FreeSurface(bigger_);
}

bool SoftwareFrame::ensureBigger(const SDL_Surface* canvas, int step) {
    if (bigger_ && biggerStep_ == step && bigger_->format->format == canvas->format->format)
        return true;
    if (bigger_) SDL_FreeSurface(bigger_);
    bigger_ = SDL_CreateRGBSurfaceWithFormat(0, canvas->w * step, canvas->h * step, 32,
                                             canvas->format->format);
    biggerStep_ = bigger_ ? step : 0;
    return bigger_ != nullptr;
}

bool SoftwareFrame::show(SDL_Window* window, SDL_Surface* canvas) {
    SDL_Surface* ws = SDL_GetWindowSurface(window);  // a new one after each resize
    if (!ws || !canvas) return false;
    const CanvasPlacement p = platform_place_canvas(ws->w, ws->h, canvas->w, canvas->h);
    if (p.w <= 0 || p.h <= 0) return false;
    SDL_Rect dst{p.x, p.y, p.w, p.h};
    const bool plain = ws->format->format == canvas->format->format &&
                       ws->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(ws);
    clearBars(ws, dst);
    if (!plain) {
        // Another format (a window moved to another display): SDL converts, less quickly.
        SDL_BlitScaled(canvas, nullptr, ws, &dst);
    } else if (p.integer) {
        scaleWhole(canvas, ws, p.x, p.y, p.w / canvas->w);
    } else {
        // Nearest to the whole multiple at or above the fit, then a smooth step down,
        // so every canvas pixel keeps the same share of the window.
        const int step = (p.w + canvas->w - 1) / canvas->w;
        SDL_Surface* from = canvas;
        if (step >= 2 && ensureBigger(canvas, step)) {
            scaleWhole(canvas, bigger_, 0, 0, step);
            from = bigger_;
        }
        SDL_SoftStretchLinear(from, nullptr, ws, &dst);
    }
    return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace rt::sdl
