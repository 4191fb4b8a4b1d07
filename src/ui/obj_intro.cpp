/*
 * Runs the first letter page. Its create remembers the placed position as the target, shifts the
 * page beyond the top right corner and plays the page sound; each step closes part of the gap, and
 * drawPaint hands the current position and text to ui::drawLetter. The target must be stored
 * before the first step, since step steers by nothing else.
 */
#include "ui/obj_intro.h"

#include "fx/sound.h"
#include "runtime/runtime.h"
#include "ui/letter.h"
#include "ui/ui_assets.h"

namespace {
// The grandfather's own words, as he wrote them.
const char* const kLetter =
    "Dear Grandson and/or Granddaughter,\n"
    "Hey there! It's me, your grandpa!\n"
    "I'm letting you inherit my farm!\n"
    "Don't worry,I'm not dead or anything, I'm just heading on down to Florida for a bit, If "
    "anyone asks you have no idea where to find me.\n"
    "Anyway, the farm's all yours now, so you can experience the bliss of quiet country life or "
    "whatever.\n"
    "Let me school you real quick on how the farm is run. First off, COOL farmers move around with "
    "the WASD keys.So don't tarnish your image by doing otherwise.\n"
    "To make money you need to sell fruit.To sell fruit you need to grow plants. There's a big bin "
    "of seeds on the left side of the yard, grab one out of it using the RIGHT MOUSE BUTTON, the "
    "plant it by clicking again where you want it.\n"
    "Plants grow fine on their own a long as the sun's out, but they'll grow faster if you water "
    "them.\n"
    " I left a water barrel on the right side of the yard, right click on that to pick up some "
    "water, then toss it on the plants. When a plant is full grown it will start bearing fruit. "
    "Wait till it ripens and turns red, then right click to pick it, and throw it in the Sell Bin "
    "on the far right of the yard for some instant cash.\n"
    "It's easy! You'll be a millionaire in no time!\n"
    "One thing, though. (See next page)";
}  // namespace

void obj_intro::create() {
    targetX = xstart;
    targetY = ystart;
    // In a room 960 wide, x starts at 1160.
    x = rt::room_width + 200;
    y = -200;
    scr_sound(uiAssets.sndPage);
    text = kLetter;
}

// 5% of the remaining way each step: fast at first, settling softly.
void obj_intro::step() {
    // With a target of 325, 16 and a start of 1160, -200, the first step moves the page to
    // 1118.25, -189.2. Nothing tests for arrival; the moves just shrink.
    x += (targetX - x) * 0.05;
    y += (targetY - y) * 0.05;
}

void obj_intro::drawPaint() const {
    ui::drawLetter(x, y, text);
}
