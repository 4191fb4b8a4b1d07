/*
 * Draws a progress box and a replay banner at fixed positions centred on x 480. Each function
 * opens a DrawStateScope before its first change of state and flushes its drawing before the scope
 * ends.
 */
#include "ui/watch_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/lettering.h"
#include "runtime/draw.h"
#include "runtime/strings.h"
#include "ui/draw_state_scope.h"
#include "ui/hud.h"
#include "ui/ui_assets.h"

// Opaque: it is drawn again and again over the same picture.
void draw_watch_progress(double fraction, const char* caption) {
    DrawStateScope kept(true);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_middle);
    const double cx = 480, cy = 256, w = 360;
    rt::draw_set_alpha(1);
    rt::draw_set_colour(0x201810);
    // The box spans 280 to 680 across and 216 to 296 down, 20 pixels wider than the bar on either
    // side.
    rt::draw_rectangle(cx - w / 2 - 20, cy - 40, cx + w / 2 + 20, cy + 40, false);
    rt::draw_set_font(uiAssets.fntButton);
    rt::draw_set_colour(rt::c_white);
    rt::draw_text(cx, cy - 18, caption);
    rt::draw_set_colour(0x404040);
    rt::draw_rectangle(cx - w / 2, cy + 6, cx + w / 2, cy + 22, false);
    rt::draw_set_colour(rt::c_lime);
    // A fraction of 0.25 fills the bar from 300 to 390; 1.2 is held to 1 and stops at 660.
    const double f = std::clamp(fraction, 0.0, 1.0);
    rt::draw_rectangle(cx - w / 2, cy + 6, cx - w / 2 + w * f, cy + 22, false);
    rt::draw_flush();
}

void draw_watch_banner() {
    DrawStateScope kept(true);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_alpha(0.6);
    rt::draw_set_colour(rt::c_black);
    rt::draw_rectangle(380, 6, 580, 46, false);
    // Only the panel is see-through; the lettering needs full alpha again.
    rt::draw_set_alpha(1);
    rt::draw_set_font(uiAssets.fntButton);
    draw_text_ringed(480, 18, "REPLAY", rt::c_red);
    rt::draw_set_font(uiAssets.fntLetter);
    draw_text_ringed(480, 36, "any key or click: back", rt::c_white);
    rt::draw_flush();
}
