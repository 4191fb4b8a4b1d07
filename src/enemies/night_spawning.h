#pragma once
// The rules of the night that the level controller runs: the spawn tables, the
// spawn loop and the day-time removal of leftover enemies.
#include <array>
#include <vector>

#include "core/enemy_kinds.h"
#include "core/farm_session.h"
#include "runtime/vars.h"

// Per enemy class 0..2 (peons, hulks, mega), and per day 1..dayMax by class (row
// 0 of a day table is never read). The level controller holds them;
// night_spawning_init fills them.
using ClassObjects = std::array<rt::ObjectRef, kEnemyClassCount>;
using ClassValues = std::array<double, kEnemyClassCount>;
using DayTable = std::vector<std::vector<double>>;
#define NIGHT_SPAWN_TABLES_VARS(X)                                 \
    X(ClassObjects, enemyClass, {rt::noone, rt::noone, rt::noone}) \
    X(DayTable, enemySlots, {})                                    \
    X(DayTable, enemySpawnFirstAppear, {})                         \
    X(DayTable, enemySpawnCheckTimeBase, {})                       \
    X(ClassValues, enemySpawnCheckTime, {0, 0, 0})                 \
    X(double, dayMax, 3)

struct NightSpawnTables {
    NIGHT_SPAWN_TABLES_VARS(NA_VAR_DECLARE)
    void visitVars(rt::VarVisitor& v) const { NIGHT_SPAWN_TABLES_VARS(NA_VAR_VISIT) }
};

// Fills the spawn tables with each day's rows.
void night_spawning_init(NightSpawnTables& tables);
// Starts each class's spawn countdown for the coming night, by its day.
void scr_set_night_stats(NightSpawnTables& tables, const FarmSession& session);
// One enemy of class 0 (peons) or 1 (hulks) at a random point of the room's edge,
// with its arrival flash; other classes have no kinds and spawn nothing.
void scr_spawn_enemy(int enemyClass);
// One night step of the spawn loop, with the table row of this day.
void spawn_night_enemies(NightSpawnTables& tables, const FarmSession& session, int row);
// One day step: leftover enemies vanish at random moments.
void remove_day_enemies();
