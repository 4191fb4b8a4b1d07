// Drawing: persistent state, batching of textured triangles per atlas page
// and blend mode, sprites, text and shapes.
#include "runtime/draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/assets.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct State {
    Color colour = c_black;
    double alpha = 1;
    int font = -1;
    int halign = fa_left, valign = fa_top;
    BlendMode blend = BlendMode::Normal;
    // room -> canvas
    double sx = 1, sy = 1, ox = 0, oy = 0;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    int batchPage = -1;
    BlendMode batchBlend = BlendMode::Normal;
    long quads = 0;
    std::vector<std::string_view> lines;  // scratch for text layout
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

void beginBatch(int page) {
    State& d = D();
    if (page != d.batchPage || d.blend != d.batchBlend || d.verts.size() > 60000) {
        draw_flush();
        d.batchPage = page;
        d.batchBlend = d.blend;
    }
}

Vertex makeVertex(double rx, double ry, float u, float v, Color c, double alpha) {
    State& d = D();
    double a = std::clamp(alpha, 0.0, 1.0);
    return Vertex{static_cast<float>(rx * d.sx + d.ox), static_cast<float>(ry * d.sy + d.oy),
                  static_cast<std::uint8_t>(c & 255), static_cast<std::uint8_t>((c >> 8) & 255),
                  static_cast<std::uint8_t>((c >> 16) & 255),
                  static_cast<std::uint8_t>(std::lround(a * 255)), u, v};
}

void whiteUv(int& page, float& u, float& v) { atlas_white_texel(page, u, v); }

// A solid convex polygon given as a fan around its first point.
void fillFan(const double* xy, int n) {
    int page;
    float u, v;
    whiteUv(page, u, v);
    beginBatch(page);
    State& d = D();
    int base = static_cast<int>(d.verts.size());
    // Distinct texture coordinates inside the white block: the software renderer
    // takes a quad whose corners share one texel for a plain copy and drops its blending.
    const float texel = 1.0f / 2048.0f;
    const float du[4] = {-texel, texel, texel, -texel}, dv[4] = {-texel, -texel, texel, texel};
    for (int i = 0; i < n; ++i)
        d.verts.push_back(makeVertex(xy[2 * i], xy[2 * i + 1], u + du[i % 4], v + dv[i % 4], d.colour, d.alpha));
    for (int i = 1; i + 1 < n; ++i) {
        d.idx.push_back(base);
        d.idx.push_back(base + i);
        d.idx.push_back(base + i + 1);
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
            draw_quad(g.page, xy, uv, d.colour, d.alpha);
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
    std::vector<std::string_view> paragraphs = d.lines;
    d.lines.clear();
    for (std::string_view para : paragraphs) {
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
    beginBatch(page);
    State& d = D();
    int base = static_cast<int>(d.verts.size());
    for (int i = 0; i < 4; ++i) d.verts.push_back(makeVertex(xy[2 * i], xy[2 * i + 1], uv[2 * i], uv[2 * i + 1], colour, alpha));
    const int q[6] = {0, 1, 2, 0, 2, 3};
    for (int k : q) d.idx.push_back(base + k);
    d.quads += 1;
}

void draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale, double yscale,
                     double rot, Color colour, double alpha) {
    const Sprite* s = sprite_get(sprite);
    if (!s) return;
    const SpriteFrame& fr = s->frames[frameOf(*s, subimg)];
    double l = -s->xorigin * xscale, r = (s->width - s->xorigin) * xscale;
    double t = -s->yorigin * yscale, b = (s->height - s->yorigin) * yscale;
    double c = 1, sn = 0;
    if (rot != 0) {
        double a = rot * kPi / 180.0;
        c = std::cos(a);
        sn = std::sin(a);
    }
    // Counter-clockwise on screen, whose y axis points down.
    auto px = [&](double lx, double ly) { return x + lx * c + ly * sn; };
    auto py = [&](double lx, double ly) { return y - lx * sn + ly * c; };
    float xy[8] = {static_cast<float>(px(l, t)), static_cast<float>(py(l, t)),
                   static_cast<float>(px(r, t)), static_cast<float>(py(r, t)),
                   static_cast<float>(px(r, b)), static_cast<float>(py(r, b)),
                   static_cast<float>(px(l, b)), static_cast<float>(py(l, b))};
    const float inv = 1.0f / 2048.0f;
    float u0 = fr.px * inv, v0 = fr.py * inv, u1 = (fr.px + s->width) * inv, v1 = (fr.py + s->height) * inv;
    float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    draw_quad(fr.page, xy, uv, colour & 0xFFFFFF, alpha);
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
    const Font* f = font_get(D().font);
    if (!f) return;
    splitLines(text);
    drawLines(x, y, f->lineHeight);
}

void draw_text_ext(double x, double y, std::string_view text, double sep, double w) {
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
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x2 += 1;
    y2 += 1;
    double r = std::min({6.0, (x2 - x1) / 2, (y2 - y1) / 2});
    constexpr int kSeg = 6;
    double pts[2 * 4 * (kSeg + 1)];
    int n = 0;
    const double cx[4] = {x2 - r, x1 + r, x1 + r, x2 - r}, cy[4] = {y1 + r, y1 + r, y2 - r, y2 - r};
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= kSeg; ++k) {
            double a = (corner * 90.0 + 90.0 * k / kSeg) * kPi / 180.0;
            pts[2 * n] = cx[corner] + r * std::cos(a);
            pts[2 * n + 1] = cy[corner] - r * std::sin(a);
            ++n;
        }
    }
    if (!outline) {
        fillFan(pts, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        double ax = pts[2 * i], ay = pts[2 * i + 1], bx = pts[2 * j], by = pts[2 * j + 1];
        fillRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1);
    }
}

void draw_circle(double x, double y, double r, bool outline) {
    constexpr int kSeg = 24;
    double pts[2 * kSeg];
    for (int k = 0; k < kSeg; ++k) {
        double a = 2 * kPi * k / kSeg;
        pts[2 * k] = x + r * std::cos(a);
        pts[2 * k + 1] = y + r * std::sin(a);
    }
    if (!outline) {
        fillFan(pts, kSeg);
        return;
    }
    for (int k = 0; k < kSeg; ++k) {
        double px = pts[2 * k], py = pts[2 * k + 1];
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
    if (!d.idx.empty() && d.batchPage >= 0) {
        Renderer* r = world_renderer();
        ensurePages(r);
        r->drawTriangles(d.batchPage, d.batchBlend, d.verts.data(), static_cast<int>(d.verts.size()),
                         d.idx.data(), static_cast<int>(d.idx.size()));
    }
    d.verts.clear();
    d.idx.clear();
}

void draw_begin_frame(Color clear) {
    Renderer* r = world_renderer();
    ensurePages(r);
    std::uint32_t rgb = static_cast<std::uint32_t>(clear & 0xFFFFFF);
    r->beginFrame(rgb);
}

void draw_end_frame() {
    draw_flush();
    world_renderer()->endFrame();
}

void draw_reset_state() {
    State& d = D();
    d.colour = c_black;
    d.alpha = 1;
    d.font = -1;
    d.halign = fa_left;
    d.valign = fa_top;
    d.blend = BlendMode::Normal;
    d.verts.clear();
    d.idx.clear();
    d.batchPage = -1;
}

void draw_set_view(double camX, double camY, double camW, double camH, double portX,
                   double portY, double portW, double portH) {
    draw_flush();
    State& d = D();
    d.sx = camW > 0 ? portW / camW : 1;
    d.sy = camH > 0 ? portH / camH : 1;
    d.ox = portX - camX * d.sx;
    d.oy = portY - camY * d.sy;
}

long draw_stats_quads() { return D().quads; }

void NullRenderer::setPage(int page, int, int, const std::uint32_t*) {
    if (static_cast<int>(pages_.size()) <= page) pages_.resize(page + 1, false);
    pages_[page] = true;
}
bool NullRenderer::hasPage(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
}

}  // namespace rt
