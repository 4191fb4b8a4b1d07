// Images and fonts decoded through SDL_image and SDL_ttf, and screenshots encoded.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <utility>

#include "runtime/assets.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "runtime/platform_sdl_internal.h"
#include "runtime/strings.h"

namespace rt {
namespace sdl {
namespace {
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

void quitFonts() {
    if (gTtf) TTF_Quit();
    gTtf = false;
}
}  // namespace sdl

using sdl::ensureTtf;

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

namespace {
TTF_Font* openFont(const std::string& path, std::string_view bytes, int size, std::string& error) {
    TTF_Font* f =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, size);
    if (!f) {
        error = "cannot load " + path + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_MONO);
    return f;
}

// A face for what another lacks, `size` pixels high. SDL_ttf takes the size of a
// bitmap-only face (Terminus' .otb) as the number of one of its strikes, not as
// pixels: the strike `size` pixels high is looked for among them.
TTF_Font* openFallback(const std::string& path, std::string_view bytes, int size,
                       std::string& error) {
    TTF_Font* f = openFont(path, bytes, size, error);
    for (int strike = 0; f && TTF_FontHeight(f) != size && strike < 32; ++strike) {
        if (strike == size) continue;
        std::string ignored;
        TTF_Font* other = openFont(path, bytes, strike, ignored);
        if (other && TTF_FontHeight(other) == size) std::swap(f, other);
        if (other) TTF_CloseFont(other);
    }
    return f;
}

// One character without smoothing; false when the face does not have it.
bool rasterise(TTF_Font* f, char32_t c, RasterGlyph& g) {
    int minx, maxx, miny, maxy, adv;
    if (!TTF_GlyphIsProvided32(f, c) ||
        TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv) != 0)
        return false;
    g.advance = adv;
    g.drawn = true;
    if (c == ' ') return true;
    // Solid rendering: crisp pixels, no smoothing.
    SDL_Surface* s = TTF_RenderGlyph32_Solid(f, c, SDL_Color{255, 255, 255, 255});
    if (!s) return g.drawn = false;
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
    return true;
}
}  // namespace

bool platform_load_font(const std::string& path, std::string_view bytes, int size,
                        const std::string& fallbackPath, std::string_view fallbackBytes,
                        int& lineHeight, int& ascent, std::vector<RasterGlyph>& glyphs,
                        std::string& error) {
    if (!ensureTtf(error)) return false;
    TTF_Font* f = openFont(path, bytes, size, error);
    if (!f) return false;
    TTF_Font* fallback = nullptr;
    if (!fallbackBytes.empty() &&
        !(fallback = openFallback(fallbackPath, fallbackBytes, size, error))) {
        TTF_CloseFont(f);
        return false;
    }
    lineHeight = TTF_FontLineSkip(f);
    ascent = TTF_FontAscent(f);
    glyphs.assign(kGlyphCount, RasterGlyph{});
    std::string missing;  // a damaged or cut-down font loses prices, ammunition and slot numbers
    for (char32_t c = 32; c < 127; ++c)
        if (!rasterise(f, c, glyphs[c])) missing += static_cast<char>(c);
    // Beyond ASCII a character the face lacks is the fallback's, or '?' when it is neither's.
    const int lift = fallback ? ascent - TTF_FontAscent(fallback) : 0;
    for (char32_t c = 0xA0; c < kGlyphCount; ++c) {
        RasterGlyph& g = glyphs[c];
        if (rasterise(f, c, g)) continue;
        g = RasterGlyph{};
        if (fallback && rasterise(fallback, c, g)) g.yoff = lift;
    }
    if (fallback) TTF_CloseFont(fallback);
    TTF_CloseFont(f);
    if (!missing.empty()) {
        error = path + ": the font lacks " + std::to_string(missing.size()) +
                " of the characters the game draws (" + printable(missing, 40) + ")";
        return false;
    }
    return true;
}

}  // namespace rt
