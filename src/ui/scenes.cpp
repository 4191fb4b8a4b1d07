/*
 * Draws the letter pages, the credits and the game-over lines, and holds the scripts that change
 * rooms or end the game. The create methods load the texts, and the draw methods lay them out with
 * fonts from uiAssets, which must be looked up by then. Colour and alignment outlast a draw, so
 * what one object leaves affects the next: a letter ends centred, the credits end white and
 * left-aligned, and the game-over lines take the alignment they find.
 */
#include "ui/scenes.h"

#include "ui/hud.h"

#include "core/registry.h"
#include "core/globals.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/ui_assets.h"

NA_OBJECT_DEF(obj_intro, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_intro1, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_credit, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_gameover, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_title, NA_ROOT_OBJECT)

namespace ui {
// The grandfather's own words, as he wrote them.
const char* const kLetter1 =
    "Dear Grandson and/or Granddaughter,\n"
    "Hey there! It's me, your grandpa!\n"
    "I'm letting you inherit my farm!\n"
    "Don't worry,I'm not dead or anything, I'm just heading on down to Florida for a bit, If anyone asks you have no idea where to find me.\n"
    "Anyway, the farm's all yours now, so you can experience the bliss of quiet country life or whatever.\n"
    "Let me school you real quick on how the farm is run. First off, COOL farmers move around with the WASD keys.So don't tarnish your image by doing otherwise.\n"
    "To make money you need to sell fruit.To sell fruit you need to grow plants. There's a big bin of seeds on the left side of the yard, grab one out of it using the RIGHT MOUSE BUTTON, the plant it by clicking again where you want it.\n"
    "Plants grow fine on their own a long as the sun's out, but they'll grow faster if you water them.\n"
    " I left a water barrel on the right side of the yard, right click on that to pick up some water, then toss it on the plants. When a plant is full grown it will start bearing fruit. Wait till it ripens and turns red, then right click to pick it, and throw it in the Sell Bin on the far right of the yard for some instant cash.\n"
    "It's easy! You'll be a millionaire in no time!\n"
    "One thing, though. (See next page)"
    ;
// Only the breaks that belong to the letter are written here; drawLetter wraps the long paragraphs
// when it draws them.
const char* const kLetter2 =
    " (cont.)\n"
    " At night, those GOD-DAMNED ALIENS come around with their bleep bloop music, and they may or may not try to kill you dead if they see you.\n"
    "\n"
    "So watch out for that, when it gets dark.\n"
    "\n"
    "I'll leave my pitchfork and gun for you just in case, but you probably want to spend most of your money on guns and ammo, don't say grandpa didn't warn you.\n"
    "\n"
    "You can switch weapons using the 1-4 keys on the keyboard.\n"
    "\n"
    "Fire any weapon using the LEFT MOUSE BUTTON.\n"
    "\n"
    "Oh and SPACEBAR makes you jump, but that's probably useless.\n"
    "\n"
    "Anyway I'm sure you'll do fine.\n"
    "\n"
    "Hugs and kisses, etc.\n"
    "Grandpa out."
    ;
}  // namespace ui

namespace {
// Both pages: the paper, then the letter 5 pixels in, wrapped to the paper's width.
void drawLetter(double x, double y, const std::string& text) {
    // The paper goes first, or it would cover the text.
    rt::draw_self();
    rt::draw_set_colour(rt::c_black);
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_halign(rt::fa_left);
    // A separation of -1 means the font's own line height; 295 is the width in pixels at which
    // lines wrap.
    rt::draw_text_ext(x + 5, y + 5, text, -1, 295);
    // Later draws that set no alignment count on centred text; the black colour and the letter
    // font stay set.
    rt::draw_set_halign(rt::fa_center);
}
}  // namespace

void obj_intro::create() {
    // xstart and ystart keep the placed position after x and y change, so the page still knows
    // where to settle.
    targetX = xstart;
    targetY = ystart;
    x = rt::room_width + 200;
    y = -200;
    scr_sound(uiAssets.sndPage);
    text = ui::kLetter1;
}

// 5% of the remaining way each step: fast at first, settling softly.
void obj_intro::step() {
    // A gap of 400 closes by 20, then 19, then 18.05.
    x += (targetX - x) * 0.05;
    y += (targetY - y) * 0.05;
}

void obj_intro::draw() { drawLetter(x, y, text); }

void obj_intro1::create() {
    scr_sound(uiAssets.sndPage);
    text = ui::kLetter2;
}

void obj_intro1::draw() { drawLetter(x, y, text); }

void obj_credit::create() {
    // Fetched once and kept in the instance, so draw only walks a ready list.
    text = ui::creditLines();
}

void obj_credit::draw() {
    // A running copy: adding to y itself would move the instance and push the block lower with
    // each draw.
    double yy = y;
    rt::draw_set_colour(rt::c_black);
    rt::draw_set_font(uiAssets.fntCredits);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(static_cast<int>(align));
    for (const std::string& line : text) {
        // The first line already stands 12 below y: with y at 70, the lines fall at 82, 94, 106
        // and so on.
        rt::draw_text(x, yy + 12, line);
        yy += 12;
    }
    rt::draw_set_colour(rt::c_white);
    rt::draw_set_halign(rt::fa_left);
}

void obj_gameover::draw() {
    rt::draw_set_font(uiAssets.fntHud);
    // Day and cash are read from global at each draw, so the lines show the values of that moment.
    const std::string lines[] = {"GAME OVER!", "You made it to Day " + rt::string(global.playerday),
                                 "With $" + rt::string(global.playercash)};
    // With y at 110, the three lines stand at 110, 170 and 230.
    double yy = y;
    for (const std::string& line : lines) {
        draw_outlined_text(x, yy, line, true);
        yy += 60;
    }
}

void scr_goto_menu() { rt::room_goto(game::kRoomMenu); }
void scr_goto_credits() { rt::room_goto(game::kRoomCredits); }
void scr_goto_intro() { rt::room_goto(game::kRoomIntro); }
void scr_goto_intro1() { rt::room_goto(game::kRoomIntro1); }
void scr_goto_farm() { rt::room_goto(game::kRoomFarm); }
void scr_endgame() { rt::game_end(); }
