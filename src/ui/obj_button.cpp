/*
 * Holds what the menu's buttons share: running a script on a click, lettering a caption, changing
 * the volumes and listing where clicks act, plus the pause overlay. The volume scripts change only
 * the globals, and the two label buttons rebuild their text from those globals at each step. A
 * label therefore follows any change of volume, wherever it came from.
 */
#include "ui/obj_button.h"

#include "core/globals.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/draw_state_scope.h"
#include "ui/hud.h"
#include "ui/obj_button_minus.h"
#include "ui/obj_button_plus.h"
#include "ui/ui_assets.h"

void button_click(rt::Script script) {
    // A button without a script is silent as well as idle.
    if (!script) return;
    rt::script_execute(script);
    scr_sound(uiAssets.sndClick);
}

void obj_button::leftPressed() {
    button_click(buttonScript);
}

// Leaves the state centred, top, lime, button font: the game-over lines rely on it.
void obj_button::drawPaint() const {
    rt::draw_self();
    draw_button_caption(x, y, buttonText);
}

void draw_button_caption(double x, double y, const std::string& caption) {
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_font(uiAssets.fntButton);
    // Black first and one pixel lower, as a shadow; lime last, because callers rely on the colour
    // left behind.
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x, y + 7, caption);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_text(x, y + 6, caption);
}

void obj_volumebutton::step() {
    buttonText = "Music Vol: " + rt::string(global.volumeMusic);
}

void obj_soundbutton::step() {
    buttonText = "SFX Vol: " + rt::string(global.volumeSFX);
}

// The clamp also absorbs the drift of repeated 0.05 steps at both ends.
void scr_vol_music_up() {
    global.volumeMusic = rt::clamp(global.volumeMusic + 0.05, 0, 1.25);
}
NA_SCRIPT(scr_vol_music_up)
void scr_vol_music_down() {
    // From 0.03 a step down gives 0 rather than -0.02.
    global.volumeMusic = rt::clamp(global.volumeMusic - 0.05, 0, 1.25);
}
NA_SCRIPT(scr_vol_music_down)
void scr_vol_sound_up() {
    global.volumeSFX = rt::clamp(global.volumeSFX + 0.05, 0, 1.25);
}
NA_SCRIPT(scr_vol_sound_up)
void scr_vol_sound_down() {
    global.volumeSFX = rt::clamp(global.volumeSFX - 0.05, 0, 1.25);
}
NA_SCRIPT(scr_vol_sound_down)

std::vector<ButtonSpot> button_spots() {
    std::vector<ButtonSpot> spots;
    for (rt::Instance* i : rt::instances_all()) {
        rt::Script script = nullptr;
        // The obj_button case also catches the two volume labels derived from it; plus and minus
        // derive straight from rt::Instance and need cases of their own.
        if (auto* b = dynamic_cast<obj_button*>(i))
            script = b->buttonScript;
        else if (auto* p = dynamic_cast<obj_button_plus*>(i))
            script = p->buttonScript;
        else if (auto* m = dynamic_cast<obj_button_minus*>(i))
            script = m->buttonScript;
        // Drops buttons that a click would do nothing on, the volume labels among them as long as
        // their script is null, and instances with no mask to take a box from.
        if (!script || !i->hasMask()) continue;
        rt::BBox box = i->bbox();
        spots.push_back({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    }
    return spots;
}

void draw_paused_overlay(std::initializer_list<std::string_view> parts) {
    DrawStateScope kept(true);
    rt::draw_set_colour(rt::c_black);
    rt::draw_set_alpha(0.5);
    rt::draw_rectangle(0, 0, 960, 512, false);
    const double cy = 250;
    // Still at half alpha, so over the dimmed frame the band lets a quarter of the picture
    // through.
    rt::draw_rectangle(0, cy - 26, 960, cy + 26, false);  // a darker band to write on
    rt::draw_set_alpha(1);
    rt::draw_set_font(uiAssets.fntHud);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_valign(rt::fa_middle);
    // One line, its parts apart by a dot (the fonts hold only ASCII).
    constexpr double kGap = 24;
    double width = 0;
    // Measured in the font set above, which therefore has to come first.
    for (std::string_view part : parts) width += rt::string_width(part) + kGap;
    // The gap after the last part is taken off before centring. Parts 100 and 60 wide give 208 -
    // 24 = 184, so the line runs from 388 to 572.
    double x = 480 - (width - kGap) / 2;
    bool first = true;
    for (std::string_view part : parts) {
        if (!first) {
            rt::draw_set_colour(rt::c_white);
            // White behind and green one pixel lower, to match the lettering; the dot belongs
            // before every part but the first.
            rt::draw_circle(x - kGap / 2 - 2, cy + 3, 3, false);
            rt::draw_set_colour(rt::c_green);
            rt::draw_circle(x - kGap / 2 - 2, cy + 4, 2.5, false);
        }
        first = false;
        draw_hud_text(x, cy, std::string(part), true);  // as the HUD writes its lines
        x += rt::string_width(part) + kGap;
    }
    // Flushed while the overlay's state still holds; kept restores the old one on return.
    rt::draw_flush();
}
