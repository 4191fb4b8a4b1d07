#pragma once
#include "core/timing.h"
#include "farm/farm.h"
#include "farm/par_pickuppable.h"

// hpMax: toughness, up to plantMaxToughness; hpIncTimer: steps to its next rise.
// fruitGrowththMax is spelled so on purpose (the name the game has always used).
#define OBJ_PLANT_VARS(X)                    \
    X(double, hpMax, 1)                      \
    X(double, plantMaxToughness, 4)          \
    X(double, hpIncTimer, sec(6))            \
    X(double, plantGrowth, 0)                \
    X(double, plantGrowMax, 100)             \
    X(double, plantGrowRate, 0.015)          \
    X(rt::SpriteRef, fruitSprite, rt::noone) \
    X(double, fruitGrowth, 0)                \
    X(double, fruitGrowththMax, 100)         \
    X(double, fruitScale, 0)

// A crop on one cell of the planting grid. It grows by day (four times as fast
// standing in water), gets tougher, bears one fruit at a time, and dies when
// shots bring it below 1 health, freeing its cell. It never moves: none of
// its step events runs the base's.
//
// Its mask keeps its size (maskScaled off): drawn at height 0 when planted, a
// scaled mask would have no area, so a new plant could not be hit, stand in
// water or be pointed at. The mask is the grown bush with its soil, up to
// where the fruit hangs.
class NA_OBJECT(obj_plant, par_pickuppable) {
  public:
    NA_VARS(OBJ_PLANT_VARS)

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;
    void pickedUp(Carrier& by) override;

    // The picture of the growth stage: seedling, young, bush, full bush.
    static int growthFrame(double plantGrowth);

    // How far the fruit shakes this frame, kept for the paint: no game state,
    // so not listed.
    int fruitShake = 0;
};

// The planting grid's only writers: a new plant at the centre of cell (gx, gy),
// which it then holds, and the cell given back when its plant dies.
obj_plant* plant_at_cell(int gx, int gy);
void free_cell(int gx, int gy);

void scr_draw_plant();
