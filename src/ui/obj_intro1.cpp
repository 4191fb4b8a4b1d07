/*
 * Shows the second letter page, with no step of its own: create plays the page sound and loads the
 * text, and drawPaint draws the letter, then the keys card.
 */
#include "ui/obj_intro1.h"

#include "fx/sound.h"
#include "ui/letter.h"
#include "ui/ui_assets.h"

namespace {
const char* const kLetter =
    " (cont.)\n"
    " At night, those GOD-DAMNED ALIENS come around with their bleep bloop music, and they may or "
    "may not try to kill you dead if they see you.\n"
    "\n"
    "So watch out for that, when it gets dark.\n"
    "\n"
    "I'll leave my pitchfork and gun for you just in case, but you probably want to spend most of "
    "your money on guns and ammo, don't say grandpa didn't warn you.\n"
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
    "Grandpa out.";
}  // namespace

void obj_intro1::create() {
    scr_sound(uiAssets.sndPage);
    text = kLetter;
}

void obj_intro1::drawPaint() const {
    ui::drawLetter(x, y, text);
    // The card has fixed coordinates, unlike the letter, so placing the page elsewhere in the room
    // does not move it along.
    ui::drawKeysCard(652, 60);
}
