#pragma once
#include "core/timing.h"
#include "farm/par_pickuppable.h"

// A fixed box: never taken away by a pickup, never clamped or moved by the
// base's End Step. Drawn twice, like the loose items.
class NA_OBJECT(par_container, par_pickuppable) {
  public:
    void create() override;
    void endStep() override {}
    void drawKeep() override;
    void drawPaint() const override;
};

// Gives seeds, free and without end.
class NA_OBJECT(obj_seedbox, par_container) {
  public:
    void create() override;
};

// Gives nothing; a fruit that comes to rest on it is sold.
class NA_OBJECT(obj_sellbox, par_container) {
  public:
    void create() override;
};

// waterFillLevel: steps since water was last taken; full once past waterFillMax.
#define OBJ_WATERBARREL_VARS(X)     \
    X(double, waterFillMax, sec(3)) \
    X(double, waterFillLevel, sec(3))

class NA_OBJECT(obj_waterbarrel, par_container) {
  public:
    NA_VARS(OBJ_WATERBARREL_VARS)

    void create() override;
    void step() override;
    void pickedUp(Carrier& by) override;
};
