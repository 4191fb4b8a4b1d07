#pragma once
// The farm's HUD, drawn by the draw controller: the clock (self is the clock)
// and the money and day texts (at fixed room positions, whoever runs it).
void scr_draw_clock();
void scr_draw_stats();
