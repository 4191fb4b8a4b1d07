#include "ui/letter.h"

#include "runtime/draw.h"
#include "ui/ui_assets.h"

namespace ui {

// Both pages: the paper, then the letter 5 pixels in, wrapped to the paper's width.
void drawLetter(double x, double y, const std::string& text) {
    rt::draw_self();
    rt::draw_set_colour(rt::c_black);
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_text_ext(x + 5, y + 5, text, -1, 295);
    rt::draw_set_halign(rt::fa_center);
}

}  // namespace ui
