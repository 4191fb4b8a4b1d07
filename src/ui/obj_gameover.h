#pragma once
// The game-over lines: the day reached and the money held, the game's summary
// and the records it beat.
#include "runtime/instance.h"
#include "runtime/objects.h"

// Sets no alignment: its lines follow what the button's Draw left (centred, top).
class NA_OBJECT(obj_gameover, rt::Instance) {
  public:
    void drawPaint() const override;
    void keyPress(int key) override;  // R watches the last seconds again
};
