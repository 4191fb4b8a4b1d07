// The start of a frame: an opaque quad covering the canvas waits as the
// backdrop, and the uniform layers drawn over it fold into one picture.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/draw_state.h"
#include "runtime/mathx.h"

namespace rt {

namespace drawing {

Extent extentOf(const Vertex* v, float Vertex::*a, float Vertex::*b) {
    Extent e{v[0].*a, v[0].*b, v[0].*a, v[0].*b};
    for (int i = 1; i < 4; ++i) {
        e.a0 = std::min(e.a0, v[i].*a);
        e.a1 = std::max(e.a1, v[i].*a);
        e.b0 = std::min(e.b0, v[i].*b);
        e.b1 = std::max(e.b1, v[i].*b);
    }
    return e;
}

const Region* regionOf(State& d, int page, const Vertex* v) {
    if (page < 0 || page >= atlas_page_count()) return nullptr;
    int pw, ph;
    const std::uint32_t* px;
    atlas_page_pixels(page, pw, ph, px);
    const Extent uv = extentOf(v, &Vertex::u, &Vertex::v);
    const float u0 = uv.a0, u1 = uv.a1, v0 = uv.b0, v1 = uv.b1;
    Region r;
    r.page = page;
    r.x = static_cast<int>(std::lround(u0 * pw));
    r.y = static_cast<int>(std::lround(v0 * ph));
    r.w = static_cast<int>(std::lround(u1 * pw)) - r.x;
    r.h = static_cast<int>(std::lround(v1 * ph)) - r.y;
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > pw || r.y + r.h > ph)
        return nullptr;
    for (const Region& k : d.regions)
        if (k.page == r.page && k.x == r.x && k.y == r.y && k.w == r.w && k.h == r.h) return &k;
    r.texel = px[static_cast<std::size_t>(r.y) * pw + r.x];
    r.opaque = r.uniform = true;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint32_t t = px[static_cast<std::size_t>(y) * pw + x];
            r.opaque = r.opaque && (t >> 24) == 255;
            r.uniform = r.uniform && t == r.texel;
        }
    }
    d.regions.push_back(r);
    return &d.regions.back();
}

// An axis-aligned rectangle with one vertex at each corner, reaching every canvas edge.
bool coversCanvas(const State& d, const Vertex* v) {
    if (d.canvasW <= 0 || d.canvasH <= 0) return false;
    const Extent e = extentOf(v, &Vertex::x, &Vertex::y);
    const float x0 = e.a0, x1 = e.a1, y0 = e.b0, y1 = e.b1;
    int corners = 0;
    for (int i = 0; i < 4; ++i) {
        if ((v[i].x != x0 && v[i].x != x1) || (v[i].y != y0 && v[i].y != y1)) return false;
        corners |= 1 << ((v[i].x == x1) + 2 * (v[i].y == y1));
    }
    return corners == 15 && x0 <= 0 && y0 <= 0 && x1 >= d.canvasW && y1 >= d.canvasH;
}

std::uint32_t rgbaOf(const Vertex& v) {
    return v.r | (std::uint32_t{v.g} << 8) | (std::uint32_t{v.b} << 16) |
           (std::uint32_t{v.a} << 24);
}

// Whether the quad just taken out of the batch, the first drawing of the frame,
// becomes the backdrop or one of its layers instead of being drawn.
bool takeIntoBackdrop(State& d, int page, const Vertex* q) {
    if (d.blend != BlendMode::Normal || !coversCanvas(d, q)) return false;
    const std::uint32_t colour = rgbaOf(q[0]);
    for (int i = 1; i < 4; ++i)
        if (rgbaOf(q[i]) != colour) return false;
    const Region* r = regionOf(d, page, q);
    if (!r) return false;
    const bool opaque = r->opaque && (colour >> 24) == 255;
    if (d.start == Start::Open || opaque) {
        // The first cover, over the clear colour; or an opaque one, which hides
        // whatever waited beneath it.
        std::copy_n(q, 4, d.backdrop);
        ComposeKey& k = d.pendingKey;
        k = ComposeKey{};
        k.page = r->page;
        k.x = r->x;
        k.y = r->y;
        k.w = r->w;
        k.h = r->h;
        k.modulate = colour;
        k.overClear = !opaque;
        k.clearRgb = opaque ? 0 : d.clearRgb;
        d.nHeld = 0;  // hidden under the new backdrop
        d.start = Start::Backdrop;
        return true;
    }
    if (r->uniform && d.pendingKey.layers < kMaxLayers) {
        const int l = d.pendingKey.layers++;
        d.pendingKey.layer[l] = r->texel | (std::uint64_t{colour} << 32);
        std::copy_n(q, 4, d.layerQuad[l]);
        d.layerPage[l] = page;
        return true;
    }
    return false;
}

double channel(std::uint32_t rgba, int ch) {
    return static_cast<double>((rgba >> (8 * ch)) & 255);
}

// The backdrop as the renderer would blend it: its texels times its vertex
// colour over the clear colour, then each layer, rounding to bytes after each.
void compose(State& d, Renderer* r) {
    const ComposeKey& k = d.pendingKey;
    if (d.composedFor == r && d.composedKey == k && r->hasPage(kComposedPage)) return;
    const double va = channel(k.modulate, 3) / 255.0;
    std::uint8_t modulated[3][256], layered[3][256];
    for (int ch = 0; ch < 3; ++ch) {
        const double m = channel(k.modulate, ch) / 255.0;
        for (int t = 0; t < 256; ++t) {
            modulated[ch][t] = static_cast<std::uint8_t>(std::lround(t * m));
            double v = t;
            for (int l = 0; l < k.layers; ++l) {
                const auto texel = static_cast<std::uint32_t>(k.layer[l]);
                const auto vc = static_cast<std::uint32_t>(k.layer[l] >> 32);
                const double src = channel(texel, ch) * channel(vc, ch) / 255.0;
                const double a = channel(texel, 3) / 255.0 * channel(vc, 3) / 255.0;
                v = std::round(src * a + v * (1 - a));
            }
            layered[ch][t] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
        }
    }
    int pw, ph;
    const std::uint32_t* px;
    atlas_page_pixels(k.page, pw, ph, px);
    d.composed.resize(static_cast<std::size_t>(k.w) * k.h);
    std::uint32_t* out = d.composed.data();
    for (int y = 0; y < k.h; ++y) {
        const std::uint32_t* row = px + static_cast<std::size_t>(k.y + y) * pw + k.x;
        for (int x = 0; x < k.w; ++x) {
            const std::uint32_t t = row[x];
            std::uint32_t base[3];
            if ((t >> 24) == 255 && va == 1.0) {
                for (int ch = 0; ch < 3; ++ch) base[ch] = modulated[ch][(t >> (8 * ch)) & 255];
            } else {
                const double a = channel(t, 3) / 255.0 * va;
                for (int ch = 0; ch < 3; ++ch)
                    base[ch] = static_cast<std::uint32_t>(
                        std::lround(channel(t, ch) * channel(k.modulate, ch) / 255.0 * a +
                                    channel(k.clearRgb, ch) * (1 - a)));
            }
            *out++ = layered[0][base[0]] | (std::uint32_t{layered[1][base[1]]} << 8) |
                     (std::uint32_t{layered[2][base[2]]} << 16) | 0xFF000000u;
        }
    }
    r->setPage(kComposedPage, k.w, k.h, d.composed.data());
    d.composedKey = k;
    d.composedFor = r;
}

void drawBackdrop(State& d, Renderer* r) {
    const ComposeKey& k = d.pendingKey;
    if (!k.composed()) {
        submit(d, r, k.page, BlendMode::Opaque, d.backdrop, 4, quadIndices(), 6);
        return;
    }
    compose(d, r);
    int pw, ph;
    const std::uint32_t* px;
    atlas_page_pixels(k.page, pw, ph, px);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = d.backdrop[i];
        v[i].r = v[i].g = v[i].b = v[i].a = 255;
        v[i].u = (d.backdrop[i].u * pw - k.x) / k.w;
        v[i].v = (d.backdrop[i].v * ph - k.y) / k.h;
    }
    submit(d, r, kComposedPage, BlendMode::Opaque, v, 4, quadIndices(), 6);
}

// The pixels a quad may touch, clipped to the canvas.
PixelRect pixelBounds(const State& d, const Vertex* v) {
    const Extent e = extentOf(v, &Vertex::x, &Vertex::y);
    PixelRect r;
    r.x0 = std::clamp(static_cast<int>(std::floor(e.a0)), 0, d.canvasW);
    r.y0 = std::clamp(static_cast<int>(std::floor(e.b0)), 0, d.canvasH);
    r.x1 = std::clamp(static_cast<int>(std::ceil(e.a1)), 0, d.canvasW);
    r.y1 = std::clamp(static_cast<int>(std::ceil(e.b1)), 0, d.canvasH);
    return r;
}

// The part of a canvas-covering quad over `r`: the texture coordinates follow
// the quad's own, which are affine over its rectangle.
void subQuad(const Vertex* cover, const PixelRect& r, Vertex* out) {
    const Vertex* lo = cover;  // the corner at the smallest x and y, and its two neighbours
    for (int i = 1; i < 4; ++i)
        if (cover[i].x <= lo->x && cover[i].y <= lo->y) lo = cover + i;
    const Vertex *right = lo, *down = lo;
    for (int i = 0; i < 4; ++i) {
        if (cover[i].y == lo->y && cover[i].x > lo->x) right = cover + i;
        if (cover[i].x == lo->x && cover[i].y > lo->y) down = cover + i;
    }
    const float w = right->x - lo->x, h = down->y - lo->y;
    const float xs[4] = {float(r.x0), float(r.x1), float(r.x1), float(r.x0)};
    const float ys[4] = {float(r.y0), float(r.y0), float(r.y1), float(r.y1)};
    for (int i = 0; i < 4; ++i) {
        const float fx = (xs[i] - lo->x) / w, fy = (ys[i] - lo->y) / h;
        out[i] = *lo;
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = lo->u + fx * (right->u - lo->u) + fy * (down->u - lo->u);
        out[i].v = lo->v + fx * (right->v - lo->v) + fy * (down->v - lo->v);
    }
}

// The held quads, drawn after the composed backdrop: under each group of them
// the plain backdrop comes back, they are drawn, then the layers over them.
void drawHeld(State& d, Renderer* r) {
    const ComposeKey& k = d.pendingKey;
    if (k.layers == 0) {  // nothing folded: they go over the backdrop as drawn
        for (int i = 0; i < d.nHeld; ++i)
            submit(d, r, d.held[i].page, BlendMode::Normal, d.held[i].v, 4, quadIndices(), 6);
        d.nHeld = 0;
        return;
    }
    PixelRect rect[kMaxHeld];
    int group[kMaxHeld];
    for (int i = 0; i < d.nHeld; ++i) {
        rect[i] = pixelBounds(d, d.held[i].v);
        group[i] = i;
    }
    // Overlapping quads share one patch, so that none is covered by another's.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < d.nHeld; ++i)
            for (int j = i + 1; j < d.nHeld; ++j)
                if (group[i] == i && group[j] == j && rect[i].overlaps(rect[j])) {
                    rect[i].include(rect[j]);
                    for (int k = 0; k < d.nHeld; ++k)
                        if (group[k] == j) group[k] = i;
                    merged = true;
                }
    }
    Vertex patch[4];
    for (int g = 0; g < d.nHeld; ++g) {
        if (group[g] != g || rect[g].x0 >= rect[g].x1 || rect[g].y0 >= rect[g].y1) continue;
        if (k.overClear) {
            // The clear colour first, where the backdrop lets it through.
            int page;
            float u, v;
            atlas_white_texel(page, u, v);
            subQuad(d.backdrop, rect[g], patch);
            for (int i = 0; i < 4; ++i) {
                patch[i].r = k.clearRgb & 255;
                patch[i].g = (k.clearRgb >> 8) & 255;
                patch[i].b = (k.clearRgb >> 16) & 255;
                patch[i].a = 255;
                patch[i].u = u + kWhiteDu[i];
                patch[i].v = v + kWhiteDv[i];
            }
            submit(d, r, page, BlendMode::Opaque, patch, 4, quadIndices(), 6);
        }
        subQuad(d.backdrop, rect[g], patch);
        submit(d, r, k.page, k.overClear ? BlendMode::Normal : BlendMode::Opaque, patch, 4,
               quadIndices(), 6);
        for (int i = g; i < d.nHeld; ++i)
            if (group[i] == g)
                submit(d, r, d.held[i].page, BlendMode::Normal, d.held[i].v, 4, quadIndices(), 6);
        for (int l = 0; l < k.layers; ++l) {
            subQuad(d.layerQuad[l], rect[g], patch);
            submit(d, r, d.layerPage[l], BlendMode::Normal, patch, 4, quadIndices(), 6);
        }
    }
    d.nHeld = 0;
}

// A patch of a stretched backdrop need not sample the texels the whole did.
bool oneTexelAPixel(const Vertex* cover, const ComposeKey& k) {
    const Extent e = extentOf(cover, &Vertex::x, &Vertex::y);
    return e.a1 - e.a0 == static_cast<float>(k.w) && e.b1 - e.b0 == static_cast<float>(k.h) &&
           e.a0 == std::floor(e.a0) && e.b0 == std::floor(e.b0);
}

// Whether a quad drawn while the backdrop waits may wait with it: small quads,
// before any layer.
bool holdQuad(State& d, int page, const Vertex* q) {
    if (d.start != Start::Backdrop || d.blend != BlendMode::Normal || d.nHeld >= kMaxHeld ||
        d.pendingKey.layers > 0 || !oneTexelAPixel(d.backdrop, d.pendingKey))
        return false;
    const PixelRect r = pixelBounds(d, q);
    constexpr long kMaxHeldArea = 64 * 64;  // beyond that a layer redrawn over it costs too much
    if (static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0) > kMaxHeldArea) return false;
    HeldQuad& h = d.held[d.nHeld++];
    h.page = page;
    std::copy_n(q, 4, h.v);
    return true;
}

// Ends the start of the frame: the clear, or the backdrop drawn opaquely.
void resolveStart(State& d) {
    if (d.start == Start::Drawing) return;
    Renderer* r = world_renderer();
    if (d.start == Start::Open) {
        r->beginFrame(d.clearRgb);
        countClear(d);
    } else {
        if (r->beginCoveredFrame(d.clearRgb)) countClear(d);
        drawBackdrop(d, r);
        drawHeld(d, r);
    }
    d.start = Start::Drawing;
}

// The first quad of a frame, already in the batch: it may wait as the backdrop.
void firstQuad(State& d) {
    Vertex q[4];
    std::copy_n(d.verts + d.nv - 4, 4, q);
    const int page = d.batchPage;
    if (takeIntoBackdrop(d, page, q) || holdQuad(d, page, q)) {
        d.nv = d.ni = 0;
        return;
    }
    d.nv -= 4;
    d.ni -= 6;
    resolveStart(d);
    useBatch(d, page, 4, 6);
    std::copy_n(q, 4, d.verts + d.nv);
    if (!d.quadsOnly)
        for (int k : {0, 1, 2, 0, 2, 3}) d.idx[d.ni++] = d.nv + k;
    else
        d.ni += 6;
    d.nv += 4;
}

}  // namespace drawing

using namespace drawing;

}  // namespace rt
