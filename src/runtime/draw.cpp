// Drawing: persistent state, batching of textured triangles per atlas page
// and blend mode, sprites, text and shapes.
#include "runtime/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/assets.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxQuads = 4096;
constexpr int kMaxVerts = 4 * kMaxQuads;
constexpr int kMaxIndices = 3 * kMaxVerts;  // fans take more indices per vertex than quads
constexpr int kMaxLayers = 4;
constexpr int kMaxHeld = 8;

// Offsets of a quad's corners (k mod 4) from the atlas's white texel, all inside
// the white block: the software renderer takes a quad whose corners share one
// texel for a plain copy and drops its blending.
constexpr float kTexel = 1.0f / 2048.0f;
constexpr float kWhiteDu[4] = {-kTexel, kTexel, kTexel, -kTexel};
constexpr float kWhiteDv[4] = {-kTexel, -kTexel, kTexel, kTexel};

// Two triangles per four vertices: the indices of a batch that holds only quads.
struct QuadIndices {
    int idx[6 * kMaxQuads];
    QuadIndices() {
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < kMaxQuads; ++i)
            for (int k = 0; k < 6; ++k) idx[6 * i + k] = 4 * i + q[k];
    }
};
const int* quadIndices() {
    static const QuadIndices table;
    return table.idx;
}

// Unit circle points for the shapes, computed once instead of per segment per frame.
constexpr int kCircleSeg = 24, kCornerSeg = 6;
struct ShapeTables {
    double circle[2 * kCircleSeg];                  // cos, sin of 2 pi k / 24
    double corners[2 * 4 * (kCornerSeg + 1)];       // cos, sin of 90 corner + 15 k degrees
    ShapeTables() {
        for (int k = 0; k < kCircleSeg; ++k) {
            const double a = 2 * kPi * k / kCircleSeg;
            circle[2 * k] = std::cos(a);
            circle[2 * k + 1] = std::sin(a);
        }
        int n = 0;
        for (int corner = 0; corner < 4; ++corner) {
            for (int k = 0; k <= kCornerSeg; ++k, ++n) {
                const double a = (corner * 90.0 + 90.0 * k / kCornerSeg) * kPi / 180.0;
                corners[2 * n] = std::cos(a);
                corners[2 * n + 1] = std::sin(a);
            }
        }
    }
};
const ShapeTables& shapes() {
    static const ShapeTables t;
    return t;
}

// What a rectangle of an atlas page holds, for quads that cover the canvas.
struct Region {
    int page = 0, x = 0, y = 0, w = 0, h = 0;
    bool opaque = false, uniform = false;
    std::uint32_t texel = 0;  // the one texel of a uniform region
};

// A backdrop composed with what lies under it (the clear colour, where its
// texels or its vertex colour let it through) and the uniform layers drawn over it.
struct ComposeKey {
    int page = -1, x = 0, y = 0, w = 0, h = 0;
    std::uint32_t modulate = 0;  // the backdrop's vertex colour
    bool overClear = false;      // partly see-through: blended over the clear colour
    std::uint32_t clearRgb = 0;
    int layers = 0;
    std::uint64_t layer[kMaxLayers] = {};  // texel and vertex colour of each layer
    bool operator==(const ComposeKey&) const = default;
    bool composed() const { return overClear || layers > 0; }
};

// How a frame starts: the clear waits for the first drawing; an opaque quad
// covering the canvas replaces it and waits in turn, so that uniform
// full-canvas layers drawn next (a tint) fold into it. A few small quads drawn
// between an opaque backdrop and its layers wait too: the layers then cover
// only the patches of backdrop under them, not the whole canvas again.
enum class Start { Drawing, Open, Backdrop };

struct HeldQuad {
    int page = 0;
    Vertex v[4];
};

// A pixel-aligned rectangle of the canvas, [x0, x1) by [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void include(const PixelRect& o) {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

struct State {
    Color colour = c_black;
    double alpha = 1;
    int font = -1;
    int halign = fa_left, valign = fa_top;
    BlendMode blend = BlendMode::Normal;
    // room -> canvas
    double sx = 1, sy = 1, ox = 0, oy = 0;

    // The batch: one page and blend mode. While it holds only quads its indices
    // are the shared quad pattern and idx is not written.
    Vertex verts[kMaxVerts];
    int idx[kMaxIndices];
    int nv = 0, ni = 0;
    bool quadsOnly = true;
    int batchPage = -1;
    BlendMode batchBlend = BlendMode::Normal;
    bool geometry = true;  // the renderer takes vertices
    long quads = 0;
    std::vector<std::string_view> lines, paragraphs;  // scratch for text layout

    Start start = Start::Drawing;
    std::uint32_t clearRgb = 0;
    int canvasW = 0, canvasH = 0;
    Vertex backdrop[4];
    Region backdropRegion;
    ComposeKey pendingKey;
    Vertex layerQuad[kMaxLayers][4];  // each folded layer as it was drawn
    int layerPage[kMaxLayers] = {};
    HeldQuad held[kMaxHeld];
    int nHeld = 0;
    ComposeKey composedKey;
    const Renderer* composedFor = nullptr;
    std::vector<std::uint32_t> composed;
    std::vector<Region> regions;

    bool countFill = false;
    double filled = 0, overdraw = 0;
    int batches = 0, lastBatches = 0;  // triangle lists handed to the renderer, this frame and the last
};

State& D() {
    static State s;
    return s;
}

void ensurePages(Renderer* r) {
    for (int p = 0; p < atlas_page_count(); ++p) {
        if (r->hasPage(p)) continue;
        int w, h;
        const std::uint32_t* px;
        atlas_page_pixels(p, w, h, px);
        r->setPage(p, w, h, px);
    }
}

// The area of a triangle inside the canvas (clipped polygon, shoelace formula).
double clippedArea(const Vertex& a, const Vertex& b, const Vertex& c, double W, double H) {
    double poly[2][16];
    int n = 3;
    const Vertex* in[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        poly[0][2 * i] = in[i]->x;
        poly[0][2 * i + 1] = in[i]->y;
    }
    int cur = 0;
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        const int axis = edge & 1;
        const double limit = edge < 2 ? 0.0 : (axis ? H : W);
        const bool keepAbove = edge < 2;
        auto inside = [&](const double* p) { return keepAbove ? p[axis] >= limit : p[axis] <= limit; };
        const double* src = poly[cur];
        double* dst = poly[1 - cur];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const double* p = src + 2 * i;
            const double* q = src + 2 * ((i + 1) % n);
            const bool pin = inside(p), qin = inside(q);
            if (pin) {
                dst[2 * m] = p[0];
                dst[2 * m + 1] = p[1];
                ++m;
            }
            if (pin != qin) {
                const double t = (limit - p[axis]) / (q[axis] - p[axis]);
                dst[2 * m] = p[0] + t * (q[0] - p[0]);
                dst[2 * m + 1] = p[1] + t * (q[1] - p[1]);
                dst[2 * m + axis] = limit;
                ++m;
            }
        }
        n = m;
        cur = 1 - cur;
    }
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const double* p = poly[cur] + 2 * i;
        const double* q = poly[cur] + 2 * ((i + 1) % n);
        area += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(area) / 2;
}

void countTriangles(State& d, const Vertex* v, const int* idx, int ni) {
    if (!d.countFill || d.canvasW <= 0) return;
    for (int k = 0; k + 2 < ni; k += 3)
        d.filled += clippedArea(v[idx[k]], v[idx[k + 1]], v[idx[k + 2]], d.canvasW, d.canvasH);
}

void countClear(State& d) {
    if (d.countFill) d.filled += static_cast<double>(d.canvasW) * d.canvasH;
}

void submit(State& d, Renderer* r, int page, BlendMode blend, const Vertex* v, int nv, const int* idx, int ni) {
    ensurePages(r);
    countTriangles(d, v, idx, ni);
    ++d.batches;
    r->drawTriangles(page, blend, v, nv, idx, ni);
}

// Hands the batch to the renderer; the start of the frame is left as it is.
void flushBatch(State& d) {
    if (d.ni > 0 && d.batchPage >= 0)
        submit(d, world_renderer(), d.batchPage, d.batchBlend, d.verts, d.nv, d.quadsOnly ? quadIndices() : d.idx, d.ni);
    d.nv = d.ni = 0;
    d.quadsOnly = true;
}

void useBatch(State& d, int page, int nv, int ni) {
    if (page != d.batchPage || d.blend != d.batchBlend || d.nv + nv > kMaxVerts || d.ni + ni > kMaxIndices) {
        flushBatch(d);
        d.batchPage = page;
        d.batchBlend = d.blend;
    }
}

std::uint8_t alphaByte(double alpha) {
    // NaN draws nothing, as 0.
    const double a = alpha >= 1 ? 1.0 : (alpha > 0 ? alpha : 0.0);
    return static_cast<std::uint8_t>(a * 255 + 0.5);
}

// The axis-aligned extent of a quad's positions (x, y) or texture coordinates (u, v).
struct Extent {
    float a0, b0, a1, b1;
};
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
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > pw || r.y + r.h > ph) return nullptr;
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
    return v.r | (std::uint32_t{v.g} << 8) | (std::uint32_t{v.b} << 16) | (std::uint32_t{v.a} << 24);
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

double channel(std::uint32_t rgba, int ch) { return static_cast<double>((rgba >> (8 * ch)) & 255); }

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
                    base[ch] = static_cast<std::uint32_t>(std::lround(
                        channel(t, ch) * channel(k.modulate, ch) / 255.0 * a + channel(k.clearRgb, ch) * (1 - a)));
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
        for (int i = 0; i < d.nHeld; ++i) submit(d, r, d.held[i].page, BlendMode::Normal, d.held[i].v, 4, quadIndices(), 6);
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
        submit(d, r, k.page, k.overClear ? BlendMode::Normal : BlendMode::Opaque, patch, 4, quadIndices(), 6);
        for (int i = g; i < d.nHeld; ++i)
            if (group[i] == g) submit(d, r, d.held[i].page, BlendMode::Normal, d.held[i].v, 4, quadIndices(), 6);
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

// Room for one quad of `page` in the batch; the caller writes its four vertices.
inline Vertex* quadSlot(State& d, int page) {
    useBatch(d, page, 4, 6);
    Vertex* v = d.verts + d.nv;
    if (!d.quadsOnly) {
        int* i = d.idx + d.ni;
        const int b = d.nv;
        i[0] = b;
        i[1] = b + 1;
        i[2] = b + 2;
        i[3] = b;
        i[4] = b + 2;
        i[5] = b + 3;
    }
    d.nv += 4;
    d.ni += 6;
    return v;
}

inline void quadDone(State& d) {
    ++d.quads;
    if (d.start != Start::Drawing) firstQuad(d);
}

// Room corners (as floats) to a canvas vertex.
inline void setVertex(const State& d, Vertex& v, float rx, float ry, float u, float w, std::uint32_t rgba) {
    v.x = static_cast<float>(rx * d.sx + d.ox);
    v.y = static_cast<float>(ry * d.sy + d.oy);
    std::memcpy(&v.r, &rgba, 4);
    v.u = u;
    v.v = w;
}

inline std::uint32_t packColour(Color c, double alpha) {
    return static_cast<std::uint32_t>(c & 0xFFFFFF) | (std::uint32_t{alphaByte(alpha)} << 24);
}

void pushQuad(State& d, int page, const float xy[8], const float uv[8], std::uint32_t rgba) {
    Vertex* v = quadSlot(d, page);
    for (int i = 0; i < 4; ++i) setVertex(d, v[i], xy[2 * i], xy[2 * i + 1], uv[2 * i], uv[2 * i + 1], rgba);
    quadDone(d);
}

// A solid convex polygon given as a fan around its first point.
void fillFan(const double* xy, int n) {
    State& d = D();
    const std::uint32_t rgba = packColour(d.colour, d.alpha);
    if ((rgba >> 24) == 0) return;  // nothing shows, in either blend mode
    resolveStart(d);
    int page;
    float u, v;
    atlas_white_texel(page, u, v);
    useBatch(d, page, n, 3 * (n - 2));
    if (d.quadsOnly) {
        // From here on the batch writes its indices.
        std::copy_n(quadIndices(), d.ni, d.idx);
        d.quadsOnly = false;
    }
    const int base = d.nv;
    for (int i = 0; i < n; ++i)
        setVertex(d, d.verts[d.nv++], static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]),
                  u + kWhiteDu[i % 4], v + kWhiteDv[i % 4], rgba);
    for (int i = 1; i + 1 < n; ++i) {
        d.idx[d.ni++] = base;
        d.idx[d.ni++] = base + i;
        d.idx[d.ni++] = base + i + 1;
    }
}

void fillRect(double x1, double y1, double x2, double y2) {
    double xy[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    fillFan(xy, 4);
}

int frameOf(const Sprite& s, double subimg) {
    if (subimg < 0) {
        Instance* me = self();
        subimg = me ? me->image_index : 0;
    }
    int n = static_cast<int>(s.frames.size());
    if (subimg >= 0 && subimg < n) return static_cast<int>(subimg);  // the usual case, without a division
    int f = static_cast<int>(std::floor(subimg)) % n;
    return f < 0 ? f + n : f;
}

void splitLines(std::string_view text) {
    State& d = D();
    d.lines.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            std::string_view line = text.substr(start, i - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            d.lines.push_back(line);
            start = i + 1;
        }
    }
}

double lineWidth(const Font& f, std::string_view line) {
    double w = 0;
    for (unsigned char c : line) w += c < 128 ? f.glyphs[c].advance : f.glyphs['?'].advance;
    return w;
}

void drawLine(const Font& f, double x, double y, std::string_view line) {
    State& d = D();
    const std::uint32_t rgba = packColour(d.colour, d.alpha);
    for (unsigned char c : line) {
        const Glyph& g = f.glyphs[c < 128 ? c : '?'];
        if (g.w > 0) {
            const float inv = 1.0f / 2048.0f;
            float u0 = g.px * inv, v0 = g.py * inv, u1 = (g.px + g.w) * inv, v1 = (g.py + g.h) * inv;
            double gx = std::round(x) + g.xoff, gy = std::round(y);
            float xy[8] = {static_cast<float>(gx), static_cast<float>(gy),
                           static_cast<float>(gx + g.w), static_cast<float>(gy),
                           static_cast<float>(gx + g.w), static_cast<float>(gy + g.h),
                           static_cast<float>(gx), static_cast<float>(gy + g.h)};
            float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            pushQuad(d, g.page, xy, uv, rgba);
        }
        x += g.advance;
    }
}

void drawLines(double x, double y, double lineStep) {
    State& d = D();
    const Font* f = font_get(d.font);
    if (!f) return;
    double total = lineStep * static_cast<double>(d.lines.size());
    double top = y;
    if (d.valign == fa_middle) top = y - std::floor(total / 2);
    if (d.valign == fa_bottom) top = y - total;
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        double w = lineWidth(*f, d.lines[i]);
        double lx = x;
        if (d.halign == fa_center) lx = x - std::floor(w / 2);
        if (d.halign == fa_right) lx = x - w;
        drawLine(*f, lx, top + lineStep * static_cast<double>(i), d.lines[i]);
    }
}

// Word wrapping into d.lines; views point into `text`.
void wrapLines(const Font& f, std::string_view text, double maxW) {
    State& d = D();
    splitLines(text);
    d.paragraphs.swap(d.lines);
    d.lines.clear();
    for (std::string_view para : d.paragraphs) {
        if (maxW <= 0) {
            d.lines.push_back(para);
            continue;
        }
        std::size_t lineStart = 0, lastBreak = std::string_view::npos;
        for (std::size_t i = 0; i <= para.size(); ++i) {
            bool end = i == para.size();
            if (end || para[i] == ' ') {
                if (lineWidth(f, para.substr(lineStart, i - lineStart)) > maxW &&
                    lastBreak != std::string_view::npos && lastBreak > lineStart) {
                    d.lines.push_back(para.substr(lineStart, lastBreak - lineStart));
                    lineStart = lastBreak + 1;
                }
                lastBreak = i;
            }
        }
        d.lines.push_back(para.substr(lineStart));
    }
}

}  // namespace

void draw_quad(int page, const float xy[8], const float uv[8], Color colour, double alpha) {
    State& d = D();
    const std::uint32_t rgba = packColour(colour, alpha);
    if (!d.geometry || (rgba >> 24) == 0) {
        ++d.quads;
        return;
    }
    pushQuad(d, page, xy, uv, rgba);
}

void draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale, double yscale,
                     double rot, Color colour, double alpha) {
    const Sprite* s = sprite_get(sprite);
    if (!s) return;
    State& d = D();
    const std::uint32_t rgba = packColour(colour, alpha);
    if (!d.geometry || (rgba >> 24) == 0) {  // nothing to see: a transparent quad changes no pixel
        ++d.quads;
        return;
    }
    const SpriteFrame& fr = s->frames[frameOf(*s, subimg)];
    const double l = -s->xorigin * xscale, r = (s->width - s->xorigin) * xscale;
    const double t = -s->yorigin * yscale, b = (s->height - s->yorigin) * yscale;
    const float inv = 1.0f / 2048.0f;
    const float u0 = fr.px * inv, v0 = fr.py * inv, u1 = (fr.px + s->width) * inv, v1 = (fr.py + s->height) * inv;
    Vertex* v = quadSlot(d, fr.page);
    if (rot == 0) {
        const float xl = static_cast<float>(x + l), xr = static_cast<float>(x + r);
        const float yt = static_cast<float>(y + t), yb = static_cast<float>(y + b);
        setVertex(d, v[0], xl, yt, u0, v0, rgba);
        setVertex(d, v[1], xr, yt, u1, v0, rgba);
        setVertex(d, v[2], xr, yb, u1, v1, rgba);
        setVertex(d, v[3], xl, yb, u0, v1, rgba);
    } else {
        const double a = rot * kPi / 180.0;
        const double c = std::cos(a), sn = std::sin(a);
        // Counter-clockwise on screen, whose y axis points down.
        auto px = [&](double lx, double ly) { return static_cast<float>(x + lx * c + ly * sn); };
        auto py = [&](double lx, double ly) { return static_cast<float>(y - lx * sn + ly * c); };
        setVertex(d, v[0], px(l, t), py(l, t), u0, v0, rgba);
        setVertex(d, v[1], px(r, t), py(r, t), u1, v0, rgba);
        setVertex(d, v[2], px(r, b), py(r, b), u1, v1, rgba);
        setVertex(d, v[3], px(l, b), py(l, b), u0, v1, rgba);
    }
    quadDone(d);
}

void draw_sprite(int sprite, double subimg, double x, double y) {
    draw_sprite_ext(sprite, subimg, x, y, 1, 1, 0, c_white, D().alpha);
}

void draw_self() {
    Instance* me = self();
    if (!me) return;
    draw_sprite_ext(me->sprite_index, me->image_index, me->x, me->y, me->image_xscale,
                    me->image_yscale, me->image_angle, me->image_blend, me->image_alpha);
}

void draw_text(double x, double y, std::string_view text) {
    if (!D().geometry) return;
    const Font* f = font_get(D().font);
    if (!f) return;
    splitLines(text);
    drawLines(x, y, f->lineHeight);
}

void draw_text_ext(double x, double y, std::string_view text, double sep, double w) {
    if (!D().geometry) return;
    const Font* f = font_get(D().font);
    if (!f) return;
    wrapLines(*f, text, w);
    drawLines(x, y, sep < 0 ? f->lineHeight : sep);
}

double string_width(std::string_view text) {
    const Font* f = font_get(D().font);
    if (!f) return 0;
    splitLines(text);
    double w = 0;
    for (std::string_view l : D().lines) w = std::max(w, lineWidth(*f, l));
    return w;
}

double string_height(std::string_view text) {
    const Font* f = font_get(D().font);
    if (!f) return 0;
    splitLines(text);
    return f->lineHeight * static_cast<double>(D().lines.size());
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    if (!D().geometry) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Corners are inclusive pixels, as the game's coordinates expect.
    if (!outline) {
        fillRect(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    fillRect(x1, y1, x2 + 1, y1 + 1);
    fillRect(x1, y2, x2 + 1, y2 + 1);
    fillRect(x1, y1 + 1, x1 + 1, y2);
    fillRect(x2, y1 + 1, x2 + 1, y2);
}

void draw_roundrect(double x1, double y1, double x2, double y2, bool outline) {
    if (!D().geometry) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x2 += 1;
    y2 += 1;
    const double r = std::min({6.0, (x2 - x1) / 2, (y2 - y1) / 2});
    constexpr int kPoints = 4 * (kCornerSeg + 1);
    const double* unit = shapes().corners;
    double pts[2 * kPoints];
    const double cx[4] = {x2 - r, x1 + r, x1 + r, x2 - r}, cy[4] = {y1 + r, y1 + r, y2 - r, y2 - r};
    for (int n = 0; n < kPoints; ++n) {
        const int corner = n / (kCornerSeg + 1);
        pts[2 * n] = cx[corner] + r * unit[2 * n];
        pts[2 * n + 1] = cy[corner] - r * unit[2 * n + 1];
    }
    if (!outline) {
        fillFan(pts, kPoints);
        return;
    }
    for (int i = 0; i < kPoints; ++i) {
        const int j = (i + 1) % kPoints;
        const double ax = pts[2 * i], ay = pts[2 * i + 1], bx = pts[2 * j], by = pts[2 * j + 1];
        fillRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1);
    }
}

void draw_circle(double x, double y, double r, bool outline) {
    if (!D().geometry) return;
    const double* unit = shapes().circle;
    double pts[2 * kCircleSeg];
    for (int k = 0; k < kCircleSeg; ++k) {
        pts[2 * k] = x + r * unit[2 * k];
        pts[2 * k + 1] = y + r * unit[2 * k + 1];
    }
    if (!outline) {
        fillFan(pts, kCircleSeg);
        return;
    }
    for (int k = 0; k < kCircleSeg; ++k) {
        const double px = pts[2 * k], py = pts[2 * k + 1];
        fillRect(px - 0.5, py - 0.5, px + 0.5, py + 0.5);
    }
}

void draw_set_colour(Color c) { D().colour = c & 0xFFFFFF; }
Color draw_get_colour() { return D().colour; }
void draw_set_alpha(double a) { D().alpha = std::clamp(a, 0.0, 1.0); }
double draw_get_alpha() { return D().alpha; }
void draw_set_font(int font) { D().font = font; }
int draw_get_font() { return D().font; }
void draw_set_halign(int h) { D().halign = std::clamp(h, 0, 2); }
int draw_get_halign() { return D().halign; }
void draw_set_valign(int v) { D().valign = std::clamp(v, 0, 2); }
int draw_get_valign() { return D().valign; }
void gpu_set_blendmode(int mode) { D().blend = mode == bm_add ? BlendMode::Add : BlendMode::Normal; }
int gpu_get_blendmode() { return D().blend == BlendMode::Add ? bm_add : bm_normal; }

void draw_flush() {
    State& d = D();
    resolveStart(d);
    flushBatch(d);
}

namespace {
// The renderer is read at the start of each frame: whether it takes vertices
// at all, and the canvas a backdrop must cover.
void readRenderer(State& d) {
    const Renderer* r = world_renderer();
    d.geometry = r->takesGeometry();
    r->canvasSize(d.canvasW, d.canvasH);
}
}  // namespace

void draw_begin_frame(Color clear) {
    State& d = D();
    flushBatch(d);
    readRenderer(d);
    d.clearRgb = static_cast<std::uint32_t>(clear & 0xFFFFFF);
    d.filled = 0;
    d.nHeld = 0;
    d.start = Start::Open;
    if (!d.geometry) resolveStart(d);
}

void draw_end_frame() {
    State& d = D();
    resolveStart(d);
    flushBatch(d);
    world_renderer()->endFrame();
    const double area = static_cast<double>(d.canvasW) * d.canvasH;
    d.overdraw = d.countFill && area > 0 ? d.filled / area : 0;
    d.filled = 0;
    d.lastBatches = d.batches;
    d.batches = 0;
}

void draw_reset_state() {
    State& d = D();
    d.colour = c_black;
    d.alpha = 1;
    d.font = -1;
    d.halign = fa_left;
    d.valign = fa_top;
    d.blend = BlendMode::Normal;
    d.nv = d.ni = 0;
    d.quadsOnly = true;
    d.batchPage = -1;
    d.start = Start::Drawing;
    d.nHeld = 0;
    readRenderer(d);
}

void draw_set_view(double camX, double camY, double camW, double camH, double portX,
                   double portY, double portW, double portH) {
    State& d = D();
    flushBatch(d);
    readRenderer(d);
    d.sx = camW > 0 ? portW / camW : 1;
    d.sy = camH > 0 ? portH / camH : 1;
    d.ox = portX - camX * d.sx;
    d.oy = portY - camY * d.sy;
}

long draw_stats_quads() { return D().quads; }
bool draw_takes_geometry() { return D().geometry; }
void draw_stats_count_fill(bool on) { D().countFill = on; }
double draw_stats_overdraw() { return D().overdraw; }
int draw_stats_batches() { return D().lastBatches; }

void NullRenderer::setPage(int page, int, int, const std::uint32_t*) {
    if (static_cast<int>(pages_.size()) <= page) pages_.resize(page + 1, false);
    pages_[page] = true;
}
bool NullRenderer::hasPage(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
}

}  // namespace rt
