#include "enemies/night_spawning.h"

#include <algorithm>

#include "core/timing.h"
#include "runtime/runtime.h"

void night_spawning_init(obj_levelcontroller& lc) {
    // The class parents come with the enemies.
    lc.enemyClass = {rt::noone, rt::noone, rt::noone};
    // Per day: {peons, hulks, class 2}.
    lc.enemySlots = {{0, 0, 0}, {6, 0, 0}, {8, 1, 0}, {10, 1, 0}};
    lc.enemySpawnFirstAppear = {{0, 0, 0},
                                {sec(10), sec(5), sec(5)},
                                {sec(10), sec(150), sec(5)},
                                {sec(10), sec(90), sec(5)}};
    lc.enemySpawnCheckTimeBase = {{0, 0, 0},
                                  {sec(4), sec(10), sec(10)},
                                  {sec(4), sec(10), sec(10)},
                                  {sec(5), sec(15), sec(10)}};
    lc.enemySpawnCheckTime = {0, 0, 0};
    lc.dayMax = 3;
    rt::SelfScope self(&lc);
    scr_set_night_stats();
}

void scr_set_night_stats() {
    auto* s = rt::self_as<obj_levelcontroller>();
    if (!s || s->enemySpawnCheckTimeBase.empty()) return;
    const int rows = static_cast<int>(s->enemySpawnCheckTimeBase.size());
    const int d = std::clamp(static_cast<int>(std::min(s->dayMax, s->dayNumber)), 0, rows - 1);
    for (int c = 0; c < 3; ++c) s->enemySpawnCheckTime[c] = s->enemySpawnCheckTimeBase[d][c];
}

// Waits for the enemies: the night spawn loop over the rows of the tables.
void spawn_night_enemies(obj_levelcontroller&, int) {}

// Waits for the enemies.
void remove_day_enemies() {}
