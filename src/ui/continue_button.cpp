/*
 * Draws the Continue button and tests clicks against it, both placed from kContinueX and
 * kContinueY.
 */
#include "ui/continue_button.h"

#include "base/base_assets.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "ui/draw_state_scope.h"
#include "ui/obj_button.h"

namespace {
constexpr double kHalfWidth = 100, kHeight = 32;  // as the menu's buttons
constexpr const char* kCaption = "CONTINUE";
}  // namespace

bool continue_button_at(double x, double y) {
    // Near edges count and far edges do not: x from 380 to below 580, y from 171 to below 200.
    return x >= kContinueX - kHalfWidth && x < kContinueX + kHalfWidth && y >= kContinueY + 3 &&
           y < kContinueY + kHeight;
}

void draw_continue_button() {
    DrawStateScope kept(true);
    rt::draw_sprite(rt::sprite_find("spr_button"), 0, kContinueX, kContinueY);
    draw_button_caption(kContinueX, kContinueY, kCaption);
    rt::draw_sprite(baseAssets.cursor, -1, rt::mouse_x, rt::mouse_y);
    rt::draw_flush();
}
