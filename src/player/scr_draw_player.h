#pragma once
// Drawing of the player (run by the draw controller through drawScript) and
// of the weapon-slot strip along the bottom of the farm.
void scr_draw_player();
void scr_draw_equipped();
