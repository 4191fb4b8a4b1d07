#pragma once
// The menu's "Continue" for a run whose journal waits. It is no object of the
// room, so the game state is the same with or without it and every recording
// replays alike: the frame loop draws it over the finished menu frame and
// takes the clicks on it.
inline constexpr double kContinueX = 480, kContinueY = 168;  // its top centre, room pixels

// Whether a click at (x, y), room pixels, lands on it.
bool continue_button_at(double x, double y);
// Draws it over the frame, and the menu's cursor again over it.
void draw_continue_button();
