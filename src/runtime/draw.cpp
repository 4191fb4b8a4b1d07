// Drawing: the persistent state, sprites and shapes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/draw_state.h"
#include "runtime/mathx.h"

namespace rt {

namespace drawing {

const ShapeTables& shapes() {
    static const ShapeTables t;
    return t;
}

// A solid convex polygon given as a fan around its first point.
void fillFan(const double* xy, int n) {
    State& d = D();
    const std::uint32_t rgba = packColour(d.colour, d.alpha);
    if ((rgba >> 24) == 0) return;  // nothing shows, in either blend mode
    // The waiting clear or backdrop must reach the renderer first, or it would cover this shape.
    resolveStart(d);
    int page;
    float u, v;
    atlas_white_texel(page, u, v);
    useBatch(d, page, n, 3 * (n - 2));
    // While a batch holds only quads, its indices are counted but not written, since they follow
    // one shared pattern. A fan breaks that pattern, so the indices counted so far are copied out
    // before its own are appended.
    if (d.quadsOnly) {
        // From here on the batch writes its indices.
        std::copy_n(quadIndices(), d.ni, d.idx);
        d.quadsOnly = false;
    }
    const int base = d.nv;
    for (int i = 0; i < n; ++i)
        setVertex(d, d.verts[d.nv++], static_cast<float>(xy[2 * i]),
                  static_cast<float>(xy[2 * i + 1]), u + kWhiteDu[i % 4], v + kWhiteDv[i % 4],
                  rgba);
    // Four points with base 8 give the triangles 8, 9, 10 and 8, 10, 11, which is the 3 * (n - 2)
    // = 6 indices asked for above.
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

// A negative subimg means the current instance's image_index, or 0 without an instance. The sprite
// must have at least one frame, because the wrap divides by the frame count.
int frameOf(const Sprite& s, double subimg) {
    if (subimg < 0) {
        Instance* me = self();
        subimg = me ? me->image_index : 0;
    }
    int n = static_cast<int>(s.frames.size());
    if (subimg >= 0 && subimg < n)
        return static_cast<int>(subimg);  // the usual case, without a division
    int f = static_cast<int>(std::floor(subimg)) % n;
    // The remainder keeps the sign of its left side: with 4 frames, -0.5 floors to -1, stays -1
    // after the remainder and becomes frame 3.
    return f < 0 ? f + n : f;
}

}  // namespace drawing

using namespace drawing;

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
    // Edges relative to the origin, before rotation: a width of 16 with origin 4 and scale 2 gives
    // l = -8 and r = 24. A negative scale swaps the sides and so mirrors the sprite.
    const double l = -s->xorigin * xscale, r = (s->width - s->xorigin) * xscale;
    const double t = -s->yorigin * yscale, b = (s->height - s->yorigin) * yscale;
    // Texel positions become fractions of a 2048-texel page, so texel 1024 maps to 0.5.
    const float inv = 1.0f / 2048.0f;
    const float u0 = fr.px * inv, v0 = fr.py * inv, u1 = (fr.px + s->width) * inv,
                v1 = (fr.py + s->height) * inv;
    Vertex* v = quadSlot(d, fr.page);
    if (rot == 0) {
        const float xl = static_cast<float>(x + l), xr = static_cast<float>(x + r);
        const float yt = static_cast<float>(y + t), yb = static_cast<float>(y + b);
        setVertex(d, v[0], xl, yt, u0, v0, rgba);
        setVertex(d, v[1], xr, yt, u1, v0, rgba);
        setVertex(d, v[2], xr, yb, u1, v1, rgba);
        setVertex(d, v[3], xl, yb, u0, v1, rgba);
    } else {
        // The angle is in degrees. At 90, a corner 10 to the right of the origin lands 10 above
        // it.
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
    // Takes the persistent alpha but not the persistent colour: sprites are tinted white, which
    // leaves them unchanged.
    draw_sprite_ext(sprite, subimg, x, y, 1, 1, 0, c_white, D().alpha);
}

void draw_self() {
    Instance* me = self();
    if (!me) return;
    draw_sprite_ext(me->sprite_index, me->image_index, me->x, me->y, me->image_xscale,
                    me->image_yscale, me->image_angle, me->image_blend, me->image_alpha);
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    if (!D().geometry) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Corners are inclusive pixels, as the game's coordinates expect.
    if (!outline) {
        // Adding 1 turns the inclusive far corner into an exclusive edge: x from 0 to 9 fills 10
        // pixels.
        fillRect(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    fillRect(x1, y1, x2 + 1, y1 + 1);
    fillRect(x1, y2, x2 + 1, y2 + 1);
    // The sides start below the top strip and stop above the bottom one. In a rectangle at least
    // two pixels each way, the corners are thus not blended twice, which would show at partial
    // alpha.
    fillRect(x1, y1 + 1, x1 + 1, y2);
    fillRect(x2, y1 + 1, x2 + 1, y2);
}

void draw_roundrect(double x1, double y1, double x2, double y2, bool outline) {
    if (!D().geometry) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x2 += 1;
    y2 += 1;
    // The radius is at most 6 and at most half of either side, so opposite corners cannot cross: a
    // side 8 long limits it to 4.
    const double r = std::min({6.0, (x2 - x1) / 2, (y2 - y1) / 2});
    constexpr int kPoints = 4 * (kCornerSeg + 1);
    const double* unit = shapes().corners;
    double pts[2 * kPoints];
    const double cx[4] = {x2 - r, x1 + r, x1 + r, x2 - r}, cy[4] = {y1 + r, y1 + r, y2 - r, y2 - r};
    for (int n = 0; n < kPoints; ++n) {
        // The points come in four runs of kCornerSeg + 1, one for each corner, in the order top
        // right, top left, bottom left, bottom right. Subtracting the y part below makes a
        // positive table value point up the screen.
        const int corner = n / (kCornerSeg + 1);
        pts[2 * n] = cx[corner] + r * unit[2 * n];
        pts[2 * n + 1] = cy[corner] - r * unit[2 * n + 1];
    }
    if (!outline) {
        fillFan(pts, kPoints);
        return;
    }
    for (int i = 0; i < kPoints; ++i) {
        // The index wraps so that the last point joins the first. Each edge is filled as the
        // bounding box of its two ends, one pixel larger to the right and down.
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
        // The outline is a separate square of side 1 centred on each point; the number of points
        // does not grow with the radius.
        fillRect(px - 0.5, py - 0.5, px + 0.5, py + 0.5);
    }
}

void draw_set_colour(Color c) {
    // Only the low 24 bits are colour; alpha is kept separately.
    D().colour = c & 0xFFFFFF;
}

Color draw_get_colour() {
    return D().colour;
}

void draw_set_alpha(double a) {
    D().alpha = std::clamp(a, 0.0, 1.0);
}

double draw_get_alpha() {
    return D().alpha;
}

void draw_set_font(int font) {
    D().font = font;
}

int draw_get_font() {
    return D().font;
}

void draw_set_halign(int h) {
    D().halign = std::clamp(h, 0, 2);
}

int draw_get_halign() {
    return D().halign;
}

void draw_set_valign(int v) {
    D().valign = std::clamp(v, 0, 2);
}

int draw_get_valign() {
    return D().valign;
}

void gpu_set_blendmode(int mode) {
    // Any mode other than bm_add counts as normal. No flush is needed here, because the batch
    // remembers its own mode in batchBlend.
    D().blend = mode == bm_add ? BlendMode::Add : BlendMode::Normal;
}

int gpu_get_blendmode() {
    return D().blend == BlendMode::Add ? bm_add : bm_normal;
}

void draw_set_view(double camX, double camY, double camW, double camH, double portX, double portY,
                   double portW, double portH) {
    State& d = D();
    // What was batched under the old view is handed over before the canvas size and transform
    // change.
    flushBatch(d);
    readRenderer(d);
    // A camera without a positive size gets scale 1, which avoids dividing by zero.
    d.sx = camW > 0 ? portW / camW : 1;
    d.sy = camH > 0 ? portH / camH : 1;
    // The offset puts the camera's corner on the port's corner: with camX 100 and scale 2, ox is
    // portX - 200, so room x 100 lands at 200 + portX - 200 = portX.
    d.ox = portX - camX * d.sx;
    d.oy = portY - camY * d.sy;
}

}  // namespace rt
