/*
 * Fills the credit lines once at creation and paints them downwards, 12 pixels apart.
 */
#include "ui/obj_credit.h"

#include "runtime/draw.h"
#include "ui/ui_assets.h"

void obj_credit::create() {
    text = ui::creditLines();
}

void obj_credit::drawPaint() const {
    double yy = y;
    rt::draw_set_colour(rt::c_black);
    rt::draw_set_font(uiAssets.fntCredits);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(static_cast<int>(align));
    for (const std::string& line : text) {
        // The first line sits 12 pixels below the instance's own y.
        rt::draw_text(x, yy + 12, line);
        yy += 12;
    }
    rt::draw_set_colour(rt::c_white);
    rt::draw_set_halign(rt::fa_left);
}
