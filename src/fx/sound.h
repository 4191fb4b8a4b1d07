#pragma once
// Effects at the menu's effect volume, and the start of a day or night track.

void scr_sound(int sound);
// An effect that only tells the player something (a refusal, a purchase): it
// takes no sound id the game state could hold, so it leaves checksums alone.
void scr_sound_cue(int sound);
void scr_set_music_day();
void scr_set_music_night();
