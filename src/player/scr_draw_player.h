#pragma once
// Drawing of the player (run by the draw controller through drawScript, a
// draw script in two parts) and of the weapon-slot strip along the bottom of
// the farm (which only paints: the draw controller runs it in its Draw End's
// paint part).
void scr_draw_player();
void scr_draw_equipped();
