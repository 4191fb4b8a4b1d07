#pragma once
// The game-over lines: the day reached and the money held, the game's summary
// and the records it beat.
#include <string>

#include "core/run_stats.h"
#include "runtime/instance.h"
#include "runtime/objects.h"

// Sets no alignment: its lines follow what the button's Draw left (centred, top).
class NA_OBJECT(obj_gameover, rt::Instance) {
  public:
    void drawPaint() const override;
    void keyPress(int key) override;  // R watches the last seconds again
};

// The one tip the game-over screen gives, fitting how the game ended (the first
// row of a table that matches): out of rounds, with or without the money for
// more; a hulk's or a shotgun hulk's kill; hurt with the money for hearts; else
// the jump that carries the player over every shot. "" when the player did not
// fall.
std::string game_over_tip(const GameEnd& end, double dayReached, double healthBought);
// The summary's line naming the assists a game was played with, or "" for none.
std::string assists_line(const core::Assists& a);
