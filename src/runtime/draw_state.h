#pragma once
// The drawing state and the helpers its files share: draw_batch.cpp (the batch
// of triangles per atlas page and blend mode, and the frame), draw_backdrop.cpp
// (folding a full-canvas backdrop and its layers into one picture), draw_text.cpp
// and draw.cpp (sprites, shapes and the drawing state). Only they include it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"

namespace rt::drawing {

inline constexpr double kPi = 3.14159265358979323846;

inline constexpr int kMaxQuads = 4096;

inline constexpr int kMaxVerts = 4 * kMaxQuads;

inline constexpr int kMaxIndices = 3 * kMaxVerts;  // fans take more indices per vertex than quads
inline constexpr int kMaxLayers = 4;

inline constexpr int kMaxHeld = 8;

// Offsets of a quad's corners (k mod 4) from the atlas's white texel, all inside
// the white block: the software renderer takes a quad whose corners share one
// texel for a plain copy and drops its blending.
inline constexpr float kTexel = 1.0f / 2048.0f;

inline constexpr float kWhiteDu[4] = {-kTexel, kTexel, kTexel, -kTexel};

inline constexpr float kWhiteDv[4] = {-kTexel, -kTexel, kTexel, kTexel};

// Two triangles per four vertices: the indices of a batch that holds only quads.
struct QuadIndices {
    int idx[6 * kMaxQuads];
    QuadIndices() {
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < kMaxQuads; ++i)
            for (int k = 0; k < 6; ++k) idx[6 * i + k] = 4 * i + q[k];
    }
};

// Unit circle points for the shapes, computed once instead of per segment per frame.
inline constexpr int kCircleSeg = 24, kCornerSeg = 6;

struct ShapeTables {
    double circle[2 * kCircleSeg];             // cos, sin of 2 pi k / 24
    double corners[2 * 4 * (kCornerSeg + 1)];  // cos, sin of 90 corner + 15 k degrees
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
    bool overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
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
    int batches = 0,
        lastBatches = 0;  // triangle lists handed to the renderer, this frame and the last
};

// The axis-aligned extent of a quad's positions (x, y) or texture coordinates (u, v).
struct Extent {
    float a0, b0, a1, b1;
};

const int* quadIndices();
const ShapeTables& shapes();
void ensurePages(Renderer* r);
double clippedArea(const Vertex& a, const Vertex& b, const Vertex& c, double W, double H);
void countTriangles(State& d, const Vertex* v, const int* idx, int ni);
void countClear(State& d);
void submit(State& d, Renderer* r, int page, BlendMode blend, const Vertex* v, int nv,
            const int* idx, int ni);
void flushBatch(State& d);
Extent extentOf(const Vertex* v, float Vertex::*a, float Vertex::*b);
const Region* regionOf(State& d, int page, const Vertex* v);
bool coversCanvas(const State& d, const Vertex* v);
std::uint32_t rgbaOf(const Vertex& v);
bool takeIntoBackdrop(State& d, int page, const Vertex* q);
double channel(std::uint32_t rgba, int ch);
void compose(State& d, Renderer* r);
void drawBackdrop(State& d, Renderer* r);
PixelRect pixelBounds(const State& d, const Vertex* v);
void subQuad(const Vertex* cover, const PixelRect& r, Vertex* out);
void drawHeld(State& d, Renderer* r);
bool oneTexelAPixel(const Vertex* cover, const ComposeKey& k);
bool holdQuad(State& d, int page, const Vertex* q);
void resolveStart(State& d);
void firstQuad(State& d);
void fillFan(const double* xy, int n);
void fillRect(double x1, double y1, double x2, double y2);
int frameOf(const Sprite& s, double subimg);
void splitLines(std::string_view text);
double lineWidth(const Font& f, std::string_view line);
void drawLine(const Font& f, double x, double y, std::string_view line);
void drawLines(double x, double y, double lineStep);
void wrapLines(const Font& f, std::string_view text, double maxW);
void readRenderer(State& d);

inline State& D() {
    static State s;
    return s;
}

inline std::uint8_t alphaByte(double alpha) {
    // NaN draws nothing, as 0.
    const double a = alpha >= 1 ? 1.0 : (alpha > 0 ? alpha : 0.0);
    return static_cast<std::uint8_t>(a * 255 + 0.5);
}

// Room for one quad of `page` in the batch; the caller writes its four vertices.
// Every quad asks: inline, so a sprite costs no call for it.
inline void useBatch(State& d, int page, int nv, int ni) {
    if (page != d.batchPage || d.blend != d.batchBlend || d.nv + nv > kMaxVerts ||
        d.ni + ni > kMaxIndices) {
        flushBatch(d);
        d.batchPage = page;
        d.batchBlend = d.blend;
    }
}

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
inline void setVertex(const State& d, Vertex& v, float rx, float ry, float u, float w,
                      std::uint32_t rgba) {
    v.x = static_cast<float>(rx * d.sx + d.ox);
    v.y = static_cast<float>(ry * d.sy + d.oy);
    std::memcpy(&v.r, &rgba, 4);
    v.u = u;
    v.v = w;
}

inline std::uint32_t packColour(Color c, double alpha) {
    return static_cast<std::uint32_t>(c & 0xFFFFFF) | (std::uint32_t{alphaByte(alpha)} << 24);
}

inline void pushQuad(State& d, int page, const float xy[8], const float uv[8], std::uint32_t rgba) {
    Vertex* v = quadSlot(d, page);
    for (int i = 0; i < 4; ++i)
        setVertex(d, v[i], xy[2 * i], xy[2 * i + 1], uv[2 * i], uv[2 * i + 1], rgba);
    quadDone(d);
}

}  // namespace rt::drawing
