#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// Present in every room from the menu on: Escape, the pause key, the cursor,
// the music stop.
class NA_OBJECT(obj_gamecontroller, rt::Instance) {
  public:
    static constexpr int kKeyPause = 80;  // P
    obj_gamecontroller() { persistent = true; }
    void roomEnd() override;
    NA_DRAWS_NOTHING(obj_gamecontroller)
    void drawEndPaint() const override;
    void keyPress(int key) override;
};

// What a paused step does (the world's pause script): P or a click goes on,
// Escape goes to the menu; the first paused step dims the picture.
void scr_pause_step();
// True while the P pause's picture is up ("Paused · P: go on · Escape: to the
// menu"): an away-pause leaves it as it is rather than writing over it.
bool pause_overlay_up();
