#pragma once
// The menu's assists: a row of three small buttons below the volumes (the game's
// speed, three extra hearts, invincibility), with what each is now. Like
// Continue it is no object of the room: the frame loop draws it over the
// finished menu frame and takes the clicks on it, so the menu's state, and
// every recording of it, is the same with it or without.
#include <array>

enum class AssistButton { none, speed, hearts, invincible };

struct AssistSpot {
    AssistButton which;
    double x, y;  // the middle of the button, room pixels: where a pad or the keys put the pointer
};
std::array<AssistSpot, 3> assist_spots();
// The button a click at (x, y), room pixels, lands on.
AssistButton assist_button_at(double x, double y);
// Draws the row over the frame, with the menu's cursor again over it.
void draw_assist_panel();
// A button's click, heard as a cue: it takes no sound id the state holds.
void assist_click_heard();
