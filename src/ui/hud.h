#pragma once
// The farm's HUD, drawn by the draw controller: the clock (self is the clock)
// and the money and day texts (at fixed room positions, whoever runs it). Both
// only paint: the controller runs them in its paint parts.
#include <string>

#include "runtime/values.h"

class FarmSession;

void scr_draw_clock();
void scr_draw_stats();

// What the HUD says of the phase clock, read from the session alone (drawing
// only: nothing in the game changes for it). The last ten seconds of a day are
// counted down ("Night in 7"); a banner stands for three seconds as each phase
// begins ("Night 1" as night falls, "Day 2" at dawn, "Day 1" as a game starts),
// fading over its last second, with a line under it.
struct PhaseNews {
    std::string label;  // the phase and its number, top left: "Day 1", "Night 1"
    std::string countdown;
    std::string banner, bannerLine;
    double bannerAlpha = 0;  // 0: no banner
};
PhaseNews phase_news(const FarmSession& farm);

// A new player's first farm shows, small in the lower right corner through
// its first day, the keys a newcomer needs most: Space, P and the right
// button. run_memory() says when (a played run that never showed it); H or a
// click on it puts it away. Drawn only: no game state.
bool first_farm_hint_shown();
bool first_farm_hint_at(double x, double y);  // room pixels
inline constexpr int kKeyHideHint = 72;       // H
// The HUD's lettering, also the game-over screen's and the pause's: green text
// with a black edge two pixels above it and, where asked, a white one above
// that. (Text ringed by a dark edge is base/lettering.h's draw_text_ringed.)
void draw_hud_text(double x, double y, const std::string& text, bool whiteEdge);
