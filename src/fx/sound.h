#pragma once
// Effects at the menu's effect volume, and the start of a day or night track.

void scr_sound(int sound);
void scr_set_music_day();
void scr_set_music_night();
