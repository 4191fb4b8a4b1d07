#pragma once
#include "core/farm_state.h"
#include "enemies/night_spawning.h"
#include "farm/par_supplybox.h"
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// The farm room's conductor: money, the day counter and the day/night clock,
// the music cross-fade, the field tint, supply restocking, night spawning and
// the way to the game-over room. Its Create starts a new game. It holds the
// state the features share (FarmState), the supply box slots and the spawn
// tables, and calls the rules the feature folders own for them.
#define OBJ_LEVELCONTROLLER_VARS(X, PART) \
    X(double, gameOverTimer, 0)           \
    FARM_STATE_VARS(PART)                 \
    X(double, nightAlpha, 0.1)            \
    X(rt::Color, nightColor, 65535)       \
    X(double, colorShift, 0)              \
    SUPPLY_BOX_SLOTS_VARS(PART)           \
    NIGHT_SPAWN_TABLES_VARS(PART)

class NA_OBJECT(obj_levelcontroller, rt::Instance), public FarmState, public SupplyBoxSlots,
    public NightSpawnTables {
  public:
    NA_VARS_WITH_PARTS(OBJ_LEVELCONTROLLER_VARS)

    void create() override;
    void step() override;
    void endStep() override;
    NA_DRAWS_NOTHING(obj_levelcontroller)
    void drawEnd() override;
    void cleanUp() override;
    void keyPress(int key) override;
    void globalMiddlePressed() override;
};
