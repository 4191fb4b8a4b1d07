#pragma once
#include "core/timing.h"
#include "farm/par_pickuppable.h"

// value: what a fruit is worth, 10 x value money when sold.
#define PAR_ITEM_VARS(X) X(double, value, 0)

// A loose item lying in (or flying over) the field. It is drawn twice, as the
// runtime's own Draw in layer order and again in the sorted world pass.
class NA_OBJECT(par_item, par_pickuppable) {
  public:
    NA_VARS(PAR_ITEM_VARS)

    void drawKeep() override;
    void drawPaint() const override;
};

class NA_OBJECT(obj_item_seed, par_item) {
  public:
    void create() override;
};

// Sold the first step it rests (z 0) on the sell box.
class NA_OBJECT(obj_item_fruit, par_item) {
  public:
    void create() override;
    void step() override;
};

// dryTime: steps left before the splash is gone; its alpha fades with it.
#define OBJ_ITEM_WATER_VARS(X)     \
    X(double, dryTimeMax, sec(20)) \
    X(double, dryTime, sec(20))

// A splash of thrown water: plants standing in it grow faster and heal.
class NA_OBJECT(obj_item_water, par_item) {
  public:
    NA_VARS(OBJ_ITEM_WATER_VARS)

    void create() override;
    void step() override;
    // Only through its drawScript and the ground-water pass
    NA_DRAWS_NOTHING(obj_item_water)
};

// Draws a water item while it flies; once it lies on the ground the draw
// controller's ground-water pass draws it, under everything else.
void scr_draw_water();
