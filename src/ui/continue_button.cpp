#include "ui/continue_button.h"

#include "base/base_assets.h"
#include "core/registry.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "ui/draw_state_kept.h"
#include "ui/ui_assets.h"

namespace {
constexpr double kHalfWidth = 100, kHeight = 32;  // as the menu's buttons
constexpr const char* kCaption = "CONTINUE";
}  // namespace

bool continue_button_at(double x, double y) {
    return x >= kContinueX - kHalfWidth && x < kContinueX + kHalfWidth && y >= kContinueY + 3 &&
           y < kContinueY + kHeight;
}

void draw_continue_button() {
    DrawStateKept kept(true);
    rt::draw_sprite(game::sprite("spr_button"), 0, kContinueX, kContinueY);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_font(uiAssets.fntButton);
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(kContinueX, kContinueY + 7, kCaption);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_text(kContinueX, kContinueY + 6, kCaption);
    rt::draw_sprite(baseAssets.cursor, -1, rt::mouse_x, rt::mouse_y);
    rt::draw_flush();
}
