/*
 * Fills the night's spawn tables, adds enemies class by class while the night runs and clears
 * leftovers by day. night_spawning_init has to come first: with empty tables the other table
 * functions return without doing anything. scr_set_night_stats then loads the countdowns that
 * spawn_night_enemies runs down and reloads after each spawn.
 */
#include "enemies/night_spawning.h"

#include <algorithm>
#include <cmath>

#include "base/par_gloweffect.h"
#include "core/globals.h"
#include "core/timing.h"
#include "enemies/enemy_rules.h"
#include "enemies/par_enemy.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

namespace {

// The table row of day d, or nullptr when the tables have none (they always do once filled).
const std::vector<double>* rowOf(const DayTable& t, int d) {
    return d >= 0 && d < static_cast<int>(t.size()) && t[d].size() >= kEnemyClassCount ? &t[d]
                                                                                       : nullptr;
}

}  // namespace

void night_spawning_init(NightSpawnTables& lc) {
    lc.enemyClass = {par_enemy_peon::objectIndex(), par_enemy_hulk::objectIndex(),
                     par_enemy_mega::objectIndex()};
    // Per day: {peons, hulks, class 2}.
    lc.enemySlots = {{0, 0, 0}, {6, 0, 0}, {8, 1, 0}, {10, 1, 0}};
    // Time into the night before a class may appear. sec uses the room speed at this call, so the
    // tables hold steps and do not follow a later change of it. On day 2 hulks wait 150 of the 180
    // seconds.
    lc.enemySpawnFirstAppear = {{0, 0, 0},
                                {sec(10), sec(5), sec(5)},
                                {sec(10), sec(150), sec(5)},
                                {sec(10), sec(90), sec(5)}};
    // The pause after a spawn of the class, also used as its first countdown.
    lc.enemySpawnCheckTimeBase = {{0, 0, 0},
                                  {sec(4), sec(10), sec(10)},
                                  {sec(4), sec(10), sec(10)},
                                  {sec(5), sec(15), sec(10)}};
    lc.enemySpawnCheckTime = {0, 0, 0};
    lc.dayMax = 3;
}

void scr_set_night_stats(NightSpawnTables& s, const FarmSession& session) {
    if (s.enemySpawnCheckTimeBase.empty()) return;
    const int rows = static_cast<int>(s.enemySpawnCheckTimeBase.size());
    // Days past dayMax reuse its row: day 5 reads row 3. The clamp also keeps the index inside the
    // table if dayMax exceeds it.
    const int d =
        std::clamp(static_cast<int>(std::min(s.dayMax, session.dayNumber())), 0, rows - 1);
    for (int c = 0; c < kEnemyClassCount; ++c)
        s.enemySpawnCheckTime[c] = s.enemySpawnCheckTimeBase[d][c];
}

void scr_spawn_enemy(int enemyClass) {
    constexpr EnemyClass kClasses[kEnemyClassCount] = {EnemyClass::peons, EnemyClass::hulks,
                                                       EnemyClass::mega};
    if (enemyClass < 0 || enemyClass >= kEnemyClassCount) return;
    // Drawn before the edge and the position; reordering these draws would change what a given
    // random sequence spawns.
    const rt::ObjectIndex kind = enemy_kind_drawn(kClasses[enemyClass]);
    if (kind == rt::noone) return;  // a class without kinds (the mega) spawns nothing
    double x = 0, y = 0;
    // irandom includes its upper bound, so 0 to 3 give the four edges: right, top, left and, by
    // default, bottom.
    switch (rt::irandom(3)) {
        case 0:
            x = rt::room_width;
            y = rt::irandom(rt::room_height);
            break;
        case 1:
            x = rt::irandom(rt::room_width);
            y = 0;
            break;
        case 2:
            x = 0;
            y = rt::irandom(rt::room_height);
            break;
        default:
            x = rt::irandom(rt::room_width);
            y = rt::room_height;
            break;
    }
    rt::instance_create_layer(x, y, global.layerInstance, kind);
    rt::instance_create_layer(x, y, global.layerInstance, obj_spawn_effect::objectIndex());
}

void spawn_night_enemies(NightSpawnTables& lc, const FarmSession& session, int row) {
    const double night = sec(180);
    const auto* slots = rowOf(lc.enemySlots, row);
    const auto* first = rowOf(lc.enemySpawnFirstAppear, row);
    const auto* pause = rowOf(lc.enemySpawnCheckTimeBase, row);
    if (!slots || !first || !pause) return;
    for (int i = 0; i < kEnemyClassCount; ++i) {
        // A reference, so the count is kept in the tables between steps.
        double& countdown = lc.enemySpawnCheckTime[i];
        countdown = timer(countdown);
        if (!rt::realEq(countdown, 0)) continue;
        // The countdown runs during this wait too, so a class whose countdown ends early can spawn
        // as soon as the wait is over.
        if (!(night - session.timeLeft() > (*first)[i])) continue;
        // Needed because the minimum of 1 below would otherwise let in a class with no slots.
        if (!((*slots)[i] > 0)) continue;
        // The share of the slots grows with the night; the night ends before it reaches 1.
        const double allowed =
            std::max(1.0, std::floor((*slots)[i] * (1 - session.timeLeft() / night)));
        // Counts the living, so the dead are replaced. With 6 slots at half the night, 3 may live
        // at once; a single slot rounds down to 0 and is raised to 1. At the limit the countdown
        // stays at 0, so a kill can be made good without a new pause.
        if (rt::instance_number(lc.enemyClass[i]) < allowed) {
            scr_spawn_enemy(i);
            countdown = (*pause)[i];
        }
    }
}

void remove_day_enemies() {
    rt::with_each<par_enemy>([](par_enemy& e) {
        // One value in 201, drawn per enemy and step, so an enemy lasts about 201 steps on
        // average. It goes without the money and kill count that par_enemy's endStep gives at 0
        // health.
        if (rt::irandom(200) != 200) return;
        rt::instance_create_layer(e.x, e.y - 30, global.layerInstance,
                                  obj_despawn_effect::objectIndex());
        rt::instance_destroy(&e);
    });
}
