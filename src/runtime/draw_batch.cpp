// The batch: textured triangles gathered per atlas page and blend mode and
// handed to the renderer, and the frame they are drawn in.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/draw_state.h"
#include "runtime/mathx.h"

namespace rt {

namespace drawing {

const int* quadIndices() {
    static const QuadIndices table;
    return table.idx;
}

// Runs before every submit, so a page added to the atlas later, or a renderer that has none yet,
// gets its pixels before they are drawn from.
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
    // Two buffers take turns as source and target. Each of the four canvas edges adds at most one
    // point to a convex polygon, so a triangle grows to 7 at most, and each buffer has room for 8.
    double poly[2][16];
    int n = 3;
    const Vertex* in[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        poly[0][2 * i] = in[i]->x;
        poly[0][2 * i + 1] = in[i]->y;
    }
    int cur = 0;
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        // The edges run in the order x >= 0, y >= 0, x <= W, y <= H; the low bit selects the axis.
        const int axis = edge & 1;
        const double limit = edge < 2 ? 0.0 : (axis ? H : W);
        const bool keepAbove = edge < 2;
        auto inside = [&](const double* p) {
            return keepAbove ? p[axis] >= limit : p[axis] <= limit;
        };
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
                // One end is inside and the other is not, so they differ on this axis and the
                // divisor is not zero. From x = -10 to x = 30 with limit 0, t is 0.25.
                const double t = (limit - p[axis]) / (q[axis] - p[axis]);
                dst[2 * m] = p[0] + t * (q[0] - p[0]);
                dst[2 * m + 1] = p[1] + t * (q[1] - p[1]);
                // Sets the clipped coordinate exactly, free of the rounding in the interpolation.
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
    // The sum's sign depends on the winding, which mirrored quads reverse, so only its size
    // counts.
    return std::fabs(area) / 2;
}

void countTriangles(State& d, const Vertex* v, const int* idx, int ni) {
    if (!d.countFill || d.canvasW <= 0) return;
    // Overlapping triangles are each added in full, since repeated writes are what the overdraw
    // figure measures.
    for (int k = 0; k + 2 < ni; k += 3)
        d.filled += clippedArea(v[idx[k]], v[idx[k + 1]], v[idx[k + 2]], d.canvasW, d.canvasH);
}

void countClear(State& d) {
    if (d.countFill) d.filled += static_cast<double>(d.canvasW) * d.canvasH;
}

void submit(State& d, Renderer* r, int page, BlendMode blend, const Vertex* v, int nv,
            const int* idx, int ni) {
    ensurePages(r);
    countTriangles(d, v, idx, ni);
    ++d.batches;
    r->drawTriangles(page, blend, v, nv, idx, ni);
}

// Hands the batch to the renderer; the start of the frame is left as it is.
void flushBatch(State& d) {
    // An empty batch sends nothing, so flushing twice is harmless. The reset below returns to the
    // shared quad indices until a fan needs its own.
    if (d.ni > 0 && d.batchPage >= 0)
        submit(d, world_renderer(), d.batchPage, d.batchBlend, d.verts, d.nv,
               d.quadsOnly ? quadIndices() : d.idx, d.ni);
    d.nv = d.ni = 0;
    d.quadsOnly = true;
}

// The renderer is read at the start of each frame: whether it takes vertices
// at all, and the canvas a backdrop must cover.
void readRenderer(State& d) {
    const Renderer* r = world_renderer();
    d.geometry = r->takesGeometry();
    r->canvasSize(d.canvasW, d.canvasH);
}

}  // namespace drawing

using namespace drawing;

void draw_quad(int page, const float xy[8], const float uv[8], Color colour, double alpha) {
    State& d = D();
    const std::uint32_t rgba = packColour(colour, alpha);
    if (!d.geometry || (rgba >> 24) == 0) {
        // An invisible quad still counts towards draw_stats_quads, though nothing is batched.
        ++d.quads;
        return;
    }
    pushQuad(d, page, xy, uv, rgba);
}

void draw_flush() {
    State& d = D();
    // The start goes first because flushBatch leaves it alone; otherwise the batch would reach the
    // renderer ahead of the clear.
    resolveStart(d);
    flushBatch(d);
}

void draw_begin_frame(Color clear) {
    State& d = D();
    flushBatch(d);
    readRenderer(d);
    d.clearRgb = static_cast<std::uint32_t>(clear & 0xFFFFFF);
    d.filled = 0;
    d.nHeld = 0;
    d.start = Start::Open;
    // Without geometry, the draw calls return before they could end the start of the frame, so it
    // is ended here.
    if (!d.geometry) resolveStart(d);
}

void draw_end_frame() {
    State& d = D();
    // A frame in which nothing was drawn gets its clear here. The batch must follow it and still
    // precede endFrame.
    resolveStart(d);
    flushBatch(d);
    world_renderer()->endFrame();
    const double area = static_cast<double>(d.canvasW) * d.canvasH;
    // On a 320 by 180 canvas of 57600 pixels, 86400 pixels filled give 1.5. An empty canvas or
    // disabled counting gives 0.
    d.overdraw = d.countFill && area > 0 ? d.filled / area : 0;
    d.filled = 0;
    // Moved aside so that draw_stats_batches keeps describing a finished frame while the next one
    // is being drawn.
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
    // Batched vertices are dropped here, not drawn. The view transform and the quad total are left
    // as they were.
    d.nv = d.ni = 0;
    d.quadsOnly = true;
    d.batchPage = -1;
    // No clear is pending in this state, so drawing before the next draw_begin_frame does not
    // begin a frame on the renderer.
    d.start = Start::Drawing;
    d.nHeld = 0;
    readRenderer(d);
}

long draw_stats_quads() {
    return D().quads;
}

bool draw_takes_geometry() {
    return D().geometry;
}

void draw_stats_count_fill(bool on) {
    D().countFill = on;
}

double draw_stats_overdraw() {
    return D().overdraw;
}

int draw_stats_batches() {
    return D().lastBatches;
}

// Remembers only that the page was set, which is enough for ensurePages not to send it again. The
// page must not be negative, as only hasPage checks for that.
void NullRenderer::setPage(int page, int, int, const std::uint32_t*) {
    if (static_cast<int>(pages_.size()) <= page) pages_.resize(page + 1, false);
    pages_[page] = true;
}

bool NullRenderer::hasPage(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
}

}  // namespace rt
