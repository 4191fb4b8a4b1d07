// Text: lines, alignment and word wrapping in the cached fonts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/draw_state.h"
#include "runtime/mathx.h"
#include "runtime/strings.h"

namespace rt {

namespace drawing {

// Leaves views into `text` in d.lines, so `text` must outlive their use. Empty text gives one
// empty line, and "a\n" gives "a" and an empty one.
void splitLines(std::string_view text) {
    State& d = D();
    d.lines.clear();
    std::size_t start = 0;
    // Runs one past the last character, so the final line is pushed without needing a newline.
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
    for (std::size_t i = 0; i < line.size();) w += font_glyph(f, utf8_next(line, i)).advance;
    return w;
}

void drawLine(const Font& f, double x, double y, std::string_view line) {
    State& d = D();
    const std::uint32_t rgba = packColour(d.colour, d.alpha);
    for (std::size_t i = 0; i < line.size();) {
        const Glyph& g = font_glyph(f, utf8_next(line, i));
        // A glyph of zero width draws no quad but still moves the pen.
        if (g.w > 0) {
            const float inv = 1.0f / 2048.0f;
            float u0 = g.px * inv, v0 = g.py * inv, u1 = (g.px + g.w) * inv,
                  v1 = (g.py + g.h) * inv;
            // Only the drawn position is rounded; x keeps its fraction, so errors don't add up:
            // advances of 7.5 from 0 put glyphs at 0, 8 and 15.
            double gx = std::round(x) + g.xoff, gy = std::round(y) + g.yoff;
            float xy[8] = {static_cast<float>(gx),       static_cast<float>(gy),
                           static_cast<float>(gx + g.w), static_cast<float>(gy),
                           static_cast<float>(gx + g.w), static_cast<float>(gy + g.h),
                           static_cast<float>(gx),       static_cast<float>(gy + g.h)};
            float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            pushQuad(d, g.page, xy, uv, rgba);
        }
        x += g.advance;
    }
}

// Draws whatever d.lines holds, so splitLines or wrapLines must run first.
void drawLines(double x, double y, double lineStep) {
    State& d = D();
    const Font* f = font_get(d.font);
    if (!f) return;
    double total = lineStep * static_cast<double>(d.lines.size());
    double top = y;
    // The floor keeps the offset whole: three lines of 15 make 45, and the block moves up 22.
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
    // splitLines wrote its result to d.lines, which is also the output here: the swap moves the
    // paragraphs aside and both vectors keep their storage.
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
                // Tested at each space and at the end; a piece too wide is cut at the space
                // before. With advances of 10 and maxW 50, "aa bb cc" passes at "aa bb" (50),
                // fails at 80, and gives "aa bb" and "cc". A single word wider than maxW stays
                // whole, and lastBreak > lineStart stops a leading or doubled space from making an
                // empty line.
                if (lineWidth(f, para.substr(lineStart, i - lineStart)) > maxW &&
                    lastBreak != std::string_view::npos && lastBreak > lineStart) {
                    d.lines.push_back(para.substr(lineStart, lastBreak - lineStart));
                    lineStart = lastBreak + 1;
                }
                lastBreak = i;
            }
        }
        // Runs for an empty paragraph too, so blank lines survive wrapping.
        d.lines.push_back(para.substr(lineStart));
    }
}

}  // namespace drawing

using namespace drawing;

void draw_text(double x, double y, std::string_view text) {
    if (!D().geometry) return;
    const Font* f = font_get(D().font);
    if (!f) return;
    splitLines(text);
    drawLines(x, y, f->lineHeight);
}

// A negative `sep` means the font's own line height; a `w` of 0 or less turns wrapping off.
void draw_text_ext(double x, double y, std::string_view text, double sep, double w) {
    if (!D().geometry) return;
    const Font* f = font_get(D().font);
    if (!f) return;
    wrapLines(*f, text, w);
    drawLines(x, y, sep < 0 ? f->lineHeight : sep);
}

// Measures even when no geometry is taken, and overwrites d.lines as drawing does.
double string_width(std::string_view text) {
    const Font* f = font_get(D().font);
    if (!f) return 0;
    splitLines(text);
    double w = 0;
    for (std::string_view l : D().lines) w = std::max(w, lineWidth(*f, l));
    return w;
}

// Counts lines without wrapping; empty text is one line high.
double string_height(std::string_view text) {
    const Font* f = font_get(D().font);
    if (!f) return 0;
    splitLines(text);
    return f->lineHeight * static_cast<double>(D().lines.size());
}

}  // namespace rt
