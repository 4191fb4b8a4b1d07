/*
 * Paints the row of three assist buttons and tells which of them a point hits. Both jobs take the
 * buttons' columns from assist_spots, so a change there moves the picture and the click area
 * together. The settings in core::assists are only read here, fresh at each draw, so a change
 * shows the next time the panel is painted.
 */
#include "ui/assist_panel.h"

#include <string>

#include "base/base_assets.h"
#include "base/lettering.h"
#include "core/assists.h"
#include "fx/sound.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/draw_state_scope.h"
#include "ui/ui_assets.h"

namespace {
// Below the effects volume (its row ends at 428), clear of "Best: Day N" in the
// lower right corner; the menu's buttons stay where they are.
constexpr double kTop = 450, kHalfWidth = 75, kHeight = 25, kScale = 0.75;
// Centres 160 apart with half widths of 75 leave 10 pixels between buttons: the first spans 245 to
// 395, the second starts at 405.
constexpr double kLeft = 320, kGap = 160;
constexpr rt::Color kOn = rt::c_lime, kOff = 0xD8E4EA;  // a pale grey for what is off

const char* onOff(bool on) {
    return on ? "on" : "off";
}
}  // namespace

// Middles come out at x 320, 480 and 640, all at y 462.5.
std::array<AssistSpot, 3> assist_spots() {
    const double y = kTop + kHeight / 2;
    return {{{AssistButton::speed, kLeft, y},
             {AssistButton::hearts, kLeft + kGap, y},
             {AssistButton::invincible, kLeft + 2 * kGap, y}}};
}

AssistButton assist_button_at(double x, double y) {
    // Clicks count from y 452 up to, but not including, 475; the gaps between buttons fall through
    // to none.
    if (y < kTop + 2 || y >= kTop + kHeight) return AssistButton::none;
    for (const AssistSpot& s : assist_spots())
        if (x >= s.x - kHalfWidth && x < s.x + kHalfWidth) return s.which;
    return AssistButton::none;
}

void assist_click_heard() {
    scr_sound_cue(uiAssets.sndClick);
}

void draw_assist_panel() {
    DrawStateScope kept(true);
    const core::Assists& a = core::assists;
    rt::draw_set_alpha(0.45);
    rt::draw_set_colour(rt::c_black);
    // The extra 72 pixels on the left hold the word ASSIST, which is right-aligned to end at x
    // 237.
    rt::draw_rectangle(kLeft - kHalfWidth - 72, kTop - 4, kLeft + 2 * kGap + kHalfWidth + 8,
                       kTop + kHeight + 3, false);
    rt::draw_set_alpha(1);
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_halign(rt::fa_right);
    rt::draw_set_valign(rt::fa_middle);
    draw_text_ringed(kLeft - kHalfWidth - 8, kTop + kHeight / 2 + 1, "ASSIST", rt::c_white);
    rt::draw_set_halign(rt::fa_center);
    const int button = rt::sprite_find("spr_button");
    for (const AssistSpot& s : assist_spots()) {
        std::string caption;
        bool on = false;
        switch (s.which) {
            case AssistButton::speed:
                caption = "Game speed " + rt::string(a.speedPercent) + "%";
                // Lit when the speed differs from the maximum, so full speed counts as no assist.
                on = a.speedPercent != core::kMaxSpeedPercent;
                break;
            case AssistButton::hearts:
                caption = std::string("Three more hearts: ") + onOff(a.extraHearts);
                on = a.extraHearts;
                break;
            case AssistButton::invincible:
                caption = std::string("Invincible: ") + onOff(a.invincible);
                on = a.invincible;
                break;
            case AssistButton::none:
                break;
        }
        rt::draw_sprite_ext(button, 0, s.x, kTop, kScale, kScale, 0, rt::c_white, 1);
        // The black copy goes first, one pixel lower, and shows as a shadow under the coloured
        // one.
        rt::draw_set_colour(rt::c_black);
        rt::draw_text(s.x, s.y + 2, caption);
        rt::draw_set_colour(on ? kOn : kOff);
        rt::draw_text(s.x, s.y + 1, caption);
    }
    rt::draw_sprite(baseAssets.cursor, -1, rt::mouse_x, rt::mouse_y);
    rt::draw_flush();
}
