#pragma once
// The rules of the night that the level controller runs: the spawn tables, the
// spawn loop and the day-time removal of leftover enemies.
#include "core/obj_levelcontroller.h"

// Fills the level controller's spawn tables and starts the first night's countdowns.
void night_spawning_init(obj_levelcontroller& lc);
// Starts each class's spawn countdown for the coming night; runs with the level controller as self.
void scr_set_night_stats();
// One enemy of class 0 (peons) or 1 (hulks) at a random point of the room's edge,
// with its arrival flash; other classes have no kinds and spawn nothing.
void scr_spawn_enemy(int enemyClass);
// One night step of the spawn loop, with the table row of this day.
void spawn_night_enemies(obj_levelcontroller& lc, int row);
// One day step: leftover enemies vanish at random moments.
void remove_day_enemies();
