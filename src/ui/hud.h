#pragma once
// The farm's HUD, drawn by the draw controller: the clock (self is the clock)
// and the money and day texts (at fixed room positions, whoever runs it). Both
// only paint: the controller runs them in its paint parts.
#include <string>

#include "runtime/values.h"

void scr_draw_clock();
void scr_draw_stats();
// The HUD's lettering, also the game-over screen's and the pause's: green text
// with a black edge two pixels above it and, where asked, a white one above
// that. (Text ringed by a dark edge is base/lettering.h's draw_text_ringed.)
void draw_hud_text(double x, double y, const std::string& text, bool whiteEdge);
