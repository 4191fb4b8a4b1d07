#pragma once
#include <array>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"

// The farm room's conductor: money, the day counter and the day/night clock,
// the music cross-fade, the field tint, supply restocking, night spawning and
// the way to the game-over room. Its Create starts a new game.
class obj_levelcontroller : public rt::Instance {
public:
    NA_OBJECT_DECL()
    double gameOverTimer = 0;
    double money = 0;
    double isDay = 1;
    double dayNumber = 1;
    double timeTillNextPhase = 0;
    double nightAlpha = 0.1;
    rt::Color nightColor = 65535;
    double colorShift = 0;
    // Indexed by weapon type 1..4; entry 0 is unused.
    std::array<double, 5> upgradeBox{0, rt::noone, rt::noone, rt::noone, rt::noone};
    std::array<double, 5> upgradeBoxXpos{0, 320, 356, 390, 421};
    double healthBox = rt::noone;
    double healthBoxXpos = 620;
    double ammoBox = rt::noone;
    double ammoBoxXpos = 680;
    // Spawn tables: [class] or [day][class], days 1..dayMax (row 0 is never read).
    std::array<rt::ObjectIndex, 3> enemyClass{rt::noone, rt::noone, rt::noone};
    std::vector<std::vector<double>> enemySlots;
    std::vector<std::vector<double>> enemySpawnFirstAppear;
    std::vector<std::vector<double>> enemySpawnCheckTimeBase;
    std::array<double, 3> enemySpawnCheckTime{0, 0, 0};
    double dayMax = 3;

    void create() override;
    void step() override;
    void endStep() override;
    void draw() override {}
    void drawEnd() override;
    void cleanUp() override;
    void keyPress(int key) override;
    void globalMiddlePressed() override;
    void visitVars(rt::VarVisitor& v) override;

private:
    void restockSupplyBoxes();
    void spawnNightEnemies(int row);
    void removeDayEnemies();
};

// Starts each class's spawn countdown for the coming night; runs with the level controller as self.
void scr_set_night_stats();
