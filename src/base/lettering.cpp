/*
 * Draws the text at eight one-pixel offsets in near black, then once over them in `colour`, which
 * stays set afterwards.
 */
#include "base/lettering.h"

#include "runtime/draw.h"

void draw_text_ringed(double x, double y, const std::string& text, rt::Color colour) {
    rt::draw_set_colour(0x1A1410);  // near black, a little warm
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) rt::draw_text(x + dx, y + dy, text);
    rt::draw_set_colour(colour);
    rt::draw_text(x, y, text);
}
