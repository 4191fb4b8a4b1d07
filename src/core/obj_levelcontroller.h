#pragma once
#include <array>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// The farm room's conductor: money, the day counter and the day/night clock,
// the music cross-fade, the field tint, supply restocking, night spawning and
// the way to the game-over room. Its Create starts a new game.
// Declared here, below the feature folders, because they all read its money and
// clock; its events live at the top (game/), which calls the features' rules.
// Per weapon type 1..4, per enemy class 0..2, and per day 1..dayMax by class
// (row 0 of a day table is never read).
using BoxSlots = std::array<rt::InstanceId, 5>;
using BoxPositions = std::array<double, 5>;
using ClassObjects = std::array<rt::ObjectRef, 3>;
using ClassValues = std::array<double, 3>;
using DayTable = std::vector<std::vector<double>>;

#define OBJ_LEVELCONTROLLER_VARS(X)                                                        \
    X(double, gameOverTimer, 0)                                                            \
    X(double, money, 0)                                                                    \
    X(double, isDay, 1)                                                                    \
    X(double, dayNumber, 1)                                                                \
    X(double, timeTillNextPhase, 0)                                                        \
    X(double, nightAlpha, 0.1)                                                             \
    X(rt::Color, nightColor, 65535)                                                        \
    X(double, colorShift, 0)                                                               \
    X(BoxSlots, upgradeBox, {0, rt::noone, rt::noone, rt::noone, rt::noone})              \
    X(BoxPositions, upgradeBoxXpos, {0, 320, 356, 390, 421})                               \
    X(rt::InstanceId, healthBox, rt::noone)                                                \
    X(double, healthBoxXpos, 620)                                                          \
    X(rt::InstanceId, ammoBox, rt::noone)                                                  \
    X(double, ammoBoxXpos, 680)                                                            \
    X(ClassObjects, enemyClass, {rt::noone, rt::noone, rt::noone})                         \
    X(DayTable, enemySlots, {})                                                            \
    X(DayTable, enemySpawnFirstAppear, {})                                                 \
    X(DayTable, enemySpawnCheckTimeBase, {})                                               \
    X(ClassValues, enemySpawnCheckTime, {0, 0, 0})                                         \
    X(double, dayMax, 3)

class obj_levelcontroller : public rt::Instance {
public:
    NA_OBJECT_DECL()
    NA_VARS(rt::Instance, OBJ_LEVELCONTROLLER_VARS)

    void create() override;
    void step() override;
    void endStep() override;
    NA_DRAWS_NOTHING(obj_levelcontroller)
    void drawEnd() override;
    void cleanUp() override;
    void keyPress(int key) override;
    void globalMiddlePressed() override;
};
