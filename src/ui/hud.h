#pragma once
// The farm's HUD, drawn by the draw controller: the clock (self is the clock)
// and the money and day texts (at fixed room positions, whoever runs it).
#include <string>

#include "runtime/values.h"

void scr_draw_clock();
void scr_draw_stats();
// Green text with a black edge two pixels above it and, where asked, a white
// one above that: the outlined text of the HUD and the game-over screen.
void draw_outlined_text(double x, double y, const std::string& text, bool whiteEdge);
// Text in `colour` ringed by a one-pixel dark edge, so it reads on the wood by
// day and on the night tint alike.
void draw_text_outlined(double x, double y, const std::string& text, rt::Color colour);
