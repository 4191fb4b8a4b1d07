#pragma once
// The button scripts that move between rooms, and the one that quits.
void scr_goto_menu();
void scr_goto_credits();
void scr_goto_intro();
void scr_goto_intro1();
void scr_goto_farm();
void scr_endgame();
