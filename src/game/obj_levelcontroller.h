#pragma once
#include "core/farm_session.h"
#include "enemies/night_spawning.h"
#include "farm/par_supplybox.h"
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// The farm room's conductor: the day/night clock, the music cross-fade, the
// field tint, supply restocking, night spawning and the way to the game-over
// room. Its Create starts a new game and opens the farm's session, which it
// holds with the supply box slots and the spawn tables, lists in its dump under
// its own name, and hands to the rules the feature folders own.
#define OBJ_LEVELCONTROLLER_VARS(X, PART) \
    X(double, gameOverTimer, 0)           \
    PART(FarmSession, session)            \
    X(double, nightAlpha, 0.1)            \
    X(rt::Color, nightColor, 65535)       \
    X(double, colorShift, 0)              \
    PART(SupplyBoxSlots, boxes)           \
    PART(NightSpawnTables, spawns)

class NA_OBJECT(obj_levelcontroller, rt::Instance) {
  public:
    NA_VARS_WITH_PARTS(OBJ_LEVELCONTROLLER_VARS)

    void create() override;
    void step() override;
    void endStep() override;
    NA_DRAWS_NOTHING(obj_levelcontroller)
    void drawEndKeep() override;
    void cleanUp() override;
    void keyPress(int key) override;
    void globalMiddlePressed() override;
};
