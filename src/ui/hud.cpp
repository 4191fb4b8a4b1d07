#include "ui/hud.h"

#include <string>

#include "base/base_assets.h"
#include "core/farm_session.h"
#include "core/timing.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/obj_clock.h"

void draw_hud_text(double x, double y, const std::string& text, bool whiteEdge) {
    if (whiteEdge) {
        rt::draw_set_colour(rt::c_white);
        rt::draw_text(x, y + 1, text);
    }
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x, y + 2, text);
    rt::draw_set_colour(rt::c_green);
    rt::draw_text(x, y + 4, text);
}

namespace {
void paintClock(const obj_clock& clock) {
    rt::draw_self();
    const FarmSession* farm = farm_session();
    if (!farm) return;
    // Once round per phase, clockwise, pointing left at its start and end.
    const double share = farm->timeLeft() / sec(180);
    const double angle = 360 * share + 180;
    rt::draw_sprite_ext(baseAssets.clockHand, -1, clock.x, clock.y, 1, 1, angle, rt::c_white, 1);
}
}  // namespace
NA_PAINT_SCRIPT(scr_draw_clock, obj_clock, paintClock)

void scr_draw_stats() {
    const FarmSession* farm = farm_session();
    if (!farm) return;  // only the farm has the values to show
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_font(baseAssets.hudFont);
    const bool day = farm->day();
    draw_hud_text(750, -5, std::string("$").append(rt::string_format(farm->money(), 4, 2)), day);
    rt::draw_set_halign(rt::fa_right);
    draw_hud_text(220, -5, std::string("Day ").append(rt::string(farm->dayNumber())), day);
    // Later drawing relies on this state; the colour stays green.
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_font(-1);
    rt::draw_set_halign(rt::fa_left);
}
NA_SCRIPT(scr_draw_stats)
