// Upright sprite quads copied into a software canvas the way SDL's software
// renderer copies them, pixel for pixel, but several times faster: SDL turns
// such a quad into a rectangle copy and runs a generic blitter that unpacks,
// modulates and blends every destination pixel; here the source row is
// modulated once per texel and the destination work is a lookup and an add
// (or a blend), four pixels at a time. Only the cases whose arithmetic is
// known exactly are taken: a quad SDL would draw any other way is left to it.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/platform_sdl_internal.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define NA_COPY_SSE2 1
#endif

namespace rt::sdl {
namespace {

// x / 255 rounded down, exactly, for x up to 255 * 255 (as SDL divides).
inline std::uint32_t div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

#ifdef NA_COPY_SSE2
inline __m128i div255x8(__m128i x) {
    const __m128i t = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
    return _mm_srli_epi16(t, 8);
}

inline __m128i gather4(const std::uint32_t* row, const int* xs) {
    return _mm_set_epi32(static_cast<int>(row[xs[3]]), static_cast<int>(row[xs[2]]),
                         static_cast<int>(row[xs[1]]), static_cast<int>(row[xs[0]]));
}

// p + (255 - a) * d / 255 per channel, with 255 - a in p's top byte.
inline __m128i blendHalf(__m128i p, __m128i d) {
    const __m128i inv = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
    return _mm_add_epi16(p, div255x8(_mm_mullo_epi16(inv, d)));
}
#endif

// One destination pixel of each kind of copy, from a prepared source texel.
inline std::uint32_t blendOne(std::uint32_t p, std::uint32_t d) {
    const std::uint32_t inv = p >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= (((p >> shift) & 255) + div255(inv * ((d >> shift) & 255))) << shift;
    return out;
}

inline std::uint32_t addOne(std::uint32_t p, std::uint32_t d) {
    std::uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= std::min<std::uint32_t>(255, ((p >> shift) & 255) + ((d >> shift) & 255)) << shift;
    return out;
}

// Texels (R G B A in memory) as canvas pixels (B G R, nothing above): a plain
// copy, as SDL converts an unmodulated opaque one.
void swizzleRow(const std::uint32_t* src, int n, std::uint32_t* out) {
    int x = 0;
#ifdef NA_COPY_SSE2
    const __m128i green = _mm_set1_epi32(0x0000FF00), low = _mm_set1_epi32(0x000000FF);
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i r = _mm_slli_epi32(_mm_and_si128(t, low), 16);
        const __m128i b = _mm_and_si128(_mm_srli_epi32(t, 16), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_or_si128(r, b), _mm_and_si128(t, green)));
    }
#endif
    for (; x < n; ++x) {
        const std::uint32_t t = src[x];
        out[x] = ((t & 255) << 16) | (t & 0xFF00) | ((t >> 16) & 255);
    }
}

}  // namespace

bool CanvasCopier::plan(const Vertex* q, int texW, int texH, int canvasW, int canvasH,
                        CopyRect& c) {
    // SDL pairs the triangles (0 1 2) and (0 2 3) and names the corners of the
    // second: A its top left, B its bottom right, C its third; C2 the corner of
    // the first that is neither.
    const Vertex* tri[3] = {&q[0], &q[2], &q[3]};
    auto topLeft = [&]() -> const Vertex* {
        const Vertex &a = *tri[0], &b = *tri[1], &d = *tri[2];
        if (a.x <= b.x && a.y <= b.y) return (a.x <= d.x && a.y <= d.y) ? tri[0] : tri[2];
        return (b.x <= d.x && b.y <= d.y) ? tri[1] : tri[2];
    };
    auto bottomRight = [&]() -> const Vertex* {
        const Vertex &a = *tri[0], &b = *tri[1], &d = *tri[2];
        if (a.x >= b.x && a.y >= b.y) return (a.x >= d.x && a.y >= d.y) ? tri[0] : tri[2];
        return (b.x >= d.x && b.y >= d.y) ? tri[1] : tri[2];
    };
    const Vertex* A = topLeft();
    const Vertex* B = bottomRight();
    const Vertex* C = tri[0] != A && tri[0] != B   ? tri[0]
                      : tri[1] != A && tri[1] != B ? tri[1]
                                                   : tri[2];
    const Vertex* C2 = &q[0] != A && &q[0] != B ? &q[0] : &q[1] != A && &q[1] != B ? &q[1] : &q[2];
    auto square = [&](const Vertex* k) {
        return (A->x == k->x && B->y == k->y) || (A->y == k->y && B->x == k->x);
    };
    if (!square(C) || !square(C2)) return false;
    std::uint32_t col[4];
    for (int k = 0; k < 4; ++k) std::memcpy(&col[k], &q[k].r, 4);
    if (col[0] != col[1] || col[0] != col[2] || col[0] != col[3]) return false;
    // The source rectangle as SDL rounds it; a flipped or empty one goes its own way.
    c.sx = static_cast<int>(A->u * texW);
    c.sy = static_cast<int>(A->v * texH);
    c.sw = static_cast<int>(B->u * texW - c.sx);
    c.sh = static_cast<int>(B->v * texH - c.sy);
    if (c.sw <= 0 || c.sh <= 0 || c.sx < 0 || c.sy < 0 || c.sx + c.sw > texW || c.sy + c.sh > texH)
        return false;
    const float dw = B->x - A->x, dh = B->y - A->y;
    c.dx = static_cast<int>(A->x);
    c.dy = static_cast<int>(A->y);
    c.dw = static_cast<int>(dw);
    c.dh = static_cast<int>(dh);
    // Wholly inside the canvas: SDL scales across its edges through a surface of its own.
    if (c.dw <= 0 || c.dh <= 0 || c.dx < 0 || c.dy < 0 || c.dx + c.dw > canvasW ||
        c.dy + c.dh > canvasH)
        return false;
    c.rgba = col[0];
    return true;
}

void CanvasCopier::prepareRow(const std::uint32_t* src, int n, std::uint32_t rgba, BlendMode blend,
                              std::uint32_t* out) {
    if (blend == BlendMode::Opaque && rgba == 0xFFFFFFFFu) {
        swizzleRow(src, n, out);  // modulating by white changes nothing
        return;
    }
    const std::uint32_t mr = rgba & 255, mg = (rgba >> 8) & 255, mb = (rgba >> 16) & 255,
                        ma = rgba >> 24;
    int x = 0;
#ifdef NA_COPY_SSE2
    // Texels are R G B A in memory; the canvas wants B G R in its low bytes.
    const __m128i mod =
        _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                      static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                      static_cast<short>(mg), static_cast<short>(mb));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i all255 = _mm_set1_epi16(255);
    auto half = [&](__m128i t) {  // two texels, 16 bits a channel, as B G R A
        t = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 0, 1, 2)),
                                _MM_SHUFFLE(3, 0, 1, 2));
        t = div255x8(_mm_mullo_epi16(t, mod));
        if (blend == BlendMode::Opaque) return _mm_andnot_si128(alphaLane, t);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
        const __m128i premultiplied = _mm_andnot_si128(alphaLane, div255x8(_mm_mullo_epi16(t, a)));
        if (blend == BlendMode::Add) return premultiplied;
        return _mm_or_si128(premultiplied, _mm_and_si128(alphaLane, _mm_sub_epi16(all255, a)));
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + x),
            _mm_packus_epi16(half(_mm_unpacklo_epi8(t, zero)), half(_mm_unpackhi_epi8(t, zero))));
    }
#endif
    for (; x < n; ++x) {
        const std::uint32_t t = src[x];
        std::uint32_t r = div255((t & 255) * mr), g = div255(((t >> 8) & 255) * mg),
                      b = div255(((t >> 16) & 255) * mb);
        const std::uint32_t a = div255((t >> 24) * ma);
        if (blend != BlendMode::Opaque) {
            r = div255(r * a);
            g = div255(g * a);
            b = div255(b * a);
        }
        out[x] = (r << 16) | (g << 8) | b | (blend == BlendMode::Normal ? (255 - a) << 24 : 0u);
    }
}

const CanvasCopier::Prepared& CanvasCopier::prepared(const PagePixels& page, BlendMode blend,
                                                     const CopyRect& c) {
    // Sprites come again and again in the same colour (a kind of shot, the
    // clouds of one age): their texels are modulated once a frame or less.
    const Key key{page.px, page.version, c.sx, c.sy, c.sw, c.sh, c.rgba, blend};
    std::size_t h = (reinterpret_cast<std::uintptr_t>(page.px) >> 4) ^ page.version;
    for (int v : {c.sx, c.sy, c.sw, c.sh, static_cast<int>(c.rgba), static_cast<int>(blend)})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    Prepared& e = cache_[h % kCacheSize];
    if (e.valid && e.key == key) return e;
    e.key = key;
    e.valid = true;
    e.texels.resize(static_cast<std::size_t>(c.sw) * c.sh);
    e.rowEmpty.assign(static_cast<std::size_t>(c.sh), 0);
    for (int y = 0; y < c.sh; ++y) {
        std::uint32_t* out = e.texels.data() + static_cast<std::size_t>(y) * c.sw;
        e.rowEmpty[static_cast<std::size_t>(y)] = prepareRow(page, c, y, blend, out);
    }
    return e;
}

bool CanvasCopier::prepareRow(const PagePixels& page, const CopyRect& c, int y, BlendMode blend,
                              std::uint32_t* out) {
    prepareRow(page.px + static_cast<std::size_t>(c.sy + y) * page.pitch + c.sx, c.sw, c.rgba,
               blend, out);
    if (blend == BlendMode::Opaque) return false;
    const std::uint32_t untouched = blend == BlendMode::Add ? 0u : 0xFF000000u;
    for (int x = 0; x < c.sw; ++x)
        if (out[x] != untouched) return false;
    return true;
}

void CanvasCopier::copy(SDL_Surface* canvas, const PagePixels& page, BlendMode blend,
                        const CopyRect& c) {
    auto canvasRow = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<char*>(canvas->pixels) +
                                                (c.dy + y) * canvas->pitch) +
               c.dx;
    };
    if (blend == BlendMode::Opaque && c.rgba == 0xFFFFFFFFu && c.sw == c.dw && c.sh == c.dh) {
        // A backdrop, every frame: converted straight into the canvas.
        for (int y = 0; y < c.dh; ++y)
            swizzleRow(page.px + static_cast<std::size_t>(c.sy + y) * page.pitch + c.sx, c.sw,
                       canvasRow(y));
        return;
    }
    // Small rectangles (sprites) are kept prepared; a large one (a backdrop) is
    // prepared a row at a time, so that nothing the size of the canvas is kept.
    const Prepared* prep =
        static_cast<long>(c.sw) * c.sh <= kMaxKeptTexels ? &prepared(page, blend, c) : nullptr;
    int rowY = -1;
    bool rowEmpty = false;
    // SDL's nearest stepping in 16.16 fixed point, from the middle of the first step.
    const int incx = (c.sw << 16) / c.dw, incy = (c.sh << 16) / c.dh;
    xs_.resize(static_cast<std::size_t>(c.dw) + 3);
    std::uint32_t posx = static_cast<std::uint32_t>(incx / 2);
    for (int x = 0; x < c.dw; ++x, posx += static_cast<std::uint32_t>(incx))
        xs_[static_cast<std::size_t>(x)] = static_cast<int>(posx >> 16);
    // Where the blend leaves the pixel as it is: nothing added, or nothing covered.
    const std::uint32_t untouched = blend == BlendMode::Add ? 0u : 0xFF000000u;
    std::uint32_t posy = static_cast<std::uint32_t>(incy / 2);
    for (int y = 0; y < c.dh; ++y, posy += static_cast<std::uint32_t>(incy)) {
        const int sy = static_cast<int>(posy >> 16);
        const std::uint32_t* p;
        if (prep) {
            if (prep->rowEmpty[static_cast<std::size_t>(sy)]) continue;
            p = prep->texels.data() + static_cast<std::size_t>(sy) * c.sw;
        } else {
            if (sy != rowY) {
                rowY = sy;
                row_.resize(static_cast<std::size_t>(c.sw));
                rowEmpty = prepareRow(page, c, sy, blend, row_.data());
            }
            if (rowEmpty) continue;
            p = row_.data();
        }
        std::uint32_t* dst = canvasRow(y);
        const int* xs = xs_.data();
        int x = 0;
        if (blend == BlendMode::Opaque) {
            for (; x < c.dw; ++x) dst[x] = p[xs[x]];
            continue;
        }
#ifdef NA_COPY_SSE2
        const __m128i none = _mm_set1_epi32(static_cast<int>(untouched));
        const __m128i zero = _mm_setzero_si128();
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        for (; x + 4 <= c.dw; x += 4) {
            const __m128i s = gather4(p, xs + x);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, none)) == 0xFFFF) continue;
            __m128i* at = reinterpret_cast<__m128i*>(dst + x);
            const __m128i d = _mm_loadu_si128(at);
            if (blend == BlendMode::Add) {
                _mm_storeu_si128(at, _mm_adds_epu8(d, s));
            } else {
                const __m128i lo =
                    blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
                const __m128i hi =
                    blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
                _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
            }
        }
#endif
        for (; x < c.dw; ++x) {
            const std::uint32_t s = p[xs[x]];
            if (s == untouched) continue;
            dst[x] = blend == BlendMode::Add ? addOne(s, dst[x]) : blendOne(s, dst[x]);
        }
    }
}

}  // namespace rt::sdl

namespace rt::sdl {
namespace {

// Whether the triangles are quads (0 1 2, 0 2 3 on each four vertices), as the batch hands them.
bool quadsOnly(const int* idx, int nv, int ni) {
    if (ni != nv / 4 * 6 || nv % 4 != 0) return false;
    for (int q = 0, b = 0; q < ni; q += 6, b += 4)
        if (idx[q] != b || idx[q + 1] != b + 1 || idx[q + 2] != b + 2 || idx[q + 3] != b ||
            idx[q + 4] != b + 2 || idx[q + 5] != b + 3)
            return false;
    return true;
}

}  // namespace

void SdlRenderer::drawCopying(int page, BlendMode blend, const Vertex* v, int nv, const int* idx,
                              int ni) {
    SDL_Texture* t = pages_[page];
    const SDL_Vertex* sv = reinterpret_cast<const SDL_Vertex*>(v);
    if (!quadsOnly(idx, nv, ni)) {
        SDL_RenderGeometry(r_, t, sv, nv, idx, ni);
        queued_ = true;
        return;
    }
    const PagePixels& px = pixels_[page];
    const int quads = nv / 4;
    int fromSdl = 0;  // the first quad of the run SDL draws
    CopyRect c;
    for (int q = 0; q < quads; ++q) {
        if (!CanvasCopier::plan(v + 4 * q, px.w, px.h, surface_->w, surface_->h, c)) continue;
        // The quads before it are SDL's: drawn now, so that this one lands over them.
        if (q > fromSdl)
            SDL_RenderGeometry(r_, t, sv + 4 * fromSdl, 4 * (q - fromSdl), idx, 6 * (q - fromSdl));
        if (q > fromSdl || queued_) SDL_RenderFlush(r_);
        queued_ = false;
        copier_.copy(surface_, px, blend, c);
        fromSdl = q + 1;
    }
    if (quads > fromSdl) {
        SDL_RenderGeometry(r_, t, sv + 4 * fromSdl, 4 * (quads - fromSdl), idx,
                           6 * (quads - fromSdl));
        queued_ = true;
    }
}

}  // namespace rt::sdl
