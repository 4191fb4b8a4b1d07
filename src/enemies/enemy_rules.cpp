/*
 * Turns each kind's table row into behaviour: the numbers an enemy starts with, the point it walks
 * to and the moment it fires. The object classes of par_enemy.h call the create, begin-step and
 * step functions here after their parent's event. By then par_enemy's beginStep has worked out aim
 * and movement, so a target or move target set here steers the enemy from the next step on.
 * Sprites and sounds come from enemyAssets, which register_enemies has to fill first.
 */
#include "enemies/enemy_rules.h"

#include <span>

#include "core/globals.h"
#include "core/run_stats.h"
#include "core/timing.h"
#include "enemies/enemy_assets.h"
#include "enemies/par_enemy.h"
#include "farm/farm.h"
#include "fx/sound.h"
#include "player/player.h"
#include "runtime/mathx.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/weapons.h"

rt::ObjectIndex enemy_kind_object(EnemyKind k) {
    // Holds the functions, not their results, so an index is asked for at the call. The list must
    // keep the order of EnemyKind, whose value is the subscript.
    static constexpr rt::ObjectIndex (*kObjects[])() = {
#define NA_ENEMY_INDEX(object, ...) &object::objectIndex,
        NA_ENEMY_KINDS(NA_ENEMY_INDEX)
#undef NA_ENEMY_INDEX
    };
    const auto i = static_cast<std::size_t>(k);
    return i < kEnemyKindCount ? kObjects[i]() : rt::noone;
}

std::size_t enemy_kind_of(rt::ObjectIndex object) {
    for (std::size_t k = 0; k < kEnemyKindCount; ++k)
        if (enemy_kind_object(static_cast<EnemyKind>(k)) == object) return k;
    return kEnemyKindCount;
}

rt::ObjectIndex enemy_kind_drawn(EnemyClass c) {
    std::array<int, kEnemyKindCount> drawn{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < kEnemyKindCount; ++k)
        if (kEnemyKindEntries[k].spawn == c) drawn[n++] = enemy_kind_object(EnemyKind(k));
    // The span covers just the n entries filled, so the zeros behind them cannot be drawn.
    return n == 0 ? rt::noone : rt::choose(std::span<const int>(drawn.data(), n));
}

namespace {

const EnemyKindAssets& assetsOf(EnemyKind k) {
    return enemyAssets.kinds[static_cast<std::size_t>(k)];
}

void wander(par_enemy& e) {
    // Within 64 px counts as arrived, since an enemy moving at full speed only jitters about an
    // exact point.
    if (rt::point_distance(e.x, e.y, e.moveTargetX, e.moveTargetY) >= 64) return;
    e.moveTargetX = rt::random(rt::room_width);
    e.moveTargetY = rt::random(rt::room_height);
    // A draw in the margin is moved to its border: x = 10 becomes 32.
    e.moveTargetX = rt::clamp(e.moveTargetX, 32, rt::room_width - 32);
    e.moveTargetY = rt::clamp(e.moveTargetY, 90, rt::room_height - 32);
}

// Chooses anew each step, so a plant that is gone is replaced at once. With neither plant nor
// player the old target stays; if that is gone too, so does the move target.
void huntPlants(par_enemy& e) {
    // Works the same with no plants yet: the player is the fallback.
    if (rt::instance_exists(plant_object()))
        e.target = rt::instance_nearest(e.x, e.y, plant_object());
    else if (rt::instance_exists(player_object()))
        e.target = player_object();
    if (rt::Instance* t = e.targetInstance()) {
        e.moveTargetX = t->x - 50;
        e.moveTargetY = t->y - 30;
    }
}

void chase(par_enemy& e) {
    if (rt::Instance* t = e.targetInstance()) {
        e.moveTargetX = t->x;
        e.moveTargetY = t->y;
    }
}

void fire(par_enemy& e, EnemyKind k) {
    const EnemyKindRow& row = enemy_kind(k);
    const EnemyKindAssets& a = assetsOf(k);
    // With no spread or no lifetime range nothing is drawn, so changing a row between zero and
    // non-zero shifts the random numbers that follow.
    for (int i = 0; i < row.shots; ++i) {
        // Each pellet draws its own angle, then its own lifetime.
        const double direction =
            row.spread > 0 ? e.mouseDir + rt::random_range(-row.spread, row.spread) : e.mouseDir;
        const double lifetime =
            row.lifetimeMax > 0 ? rt::random_range(row.lifetimeMin, row.lifetimeMax) : 0;
        stats_enemy_shot(fire_enemy_shot(e.shotOriginX, e.shotOriginY, row.shotSpeed, direction,
                                         a.shot, lifetime),
                         static_cast<std::size_t>(k));
    }
    scr_sound(a.fireSound);
    e.shotTimer = e.shotTimerBase;
}

}  // namespace

void enemy_kind_create(par_enemy& e, EnemyKind k) {
    const EnemyKindRow& row = enemy_kind(k);
    const EnemyKindAssets& a = assetsOf(k);
    e.hpMax = row.hpMax;
    e.hp = e.hpMax;
    // An object index, standing for its first instance. Neither wander nor chase sets it again, so
    // those kinds keep aiming at the player.
    e.target = player_object();
    e.moveSpeed = row.speed;
    e.moveSpeedBase = row.speed;
    // A new enemy first walks from the edge towards the centre.
    e.moveTargetX = rt::room_width / 2.0;
    e.moveTargetY = rt::room_height / 2.0;
    e.shotTimerBase = sec(row.fireSeconds);
    // Starts anywhere within the interval, so enemies created together need not fire together.
    e.shotTimer = rt::irandom(static_cast<int>(e.shotTimerBase));
    e.sprite_index = a.body;
    e.drawScript = &scr_draw_enemy;
    e.gunSprite = a.gun;
    e.gunHeight = row.gunHeight;
    e.gunDist = row.gunDist;
}

void enemy_kind_begin_step(par_enemy& e, EnemyKind k) {
    switch (enemy_kind(k).walk) {
        case WalkRule::wander:
            wander(e);
            break;
        case WalkRule::huntPlants:
            huntPlants(e);
            break;
        case WalkRule::chase:
            chase(e);
            break;
    }
}

void enemy_kind_step(par_enemy& e, EnemyKind k) {
    // A timer at 0 stays there while the rule holds fire, so the shot comes in the first step that
    // allows it.
    if (rt::realEq(e.shotTimer, 0)) {
        rt::Instance* t = e.targetInstance();
        switch (enemy_kind(k).fire) {
            case FireRule::always:
                fire(e, k);
                break;
            case FireRule::hunter:
                if (!t) break;
                fire(e, k);
                // Has to follow fire, which sets the timer to the full interval.
                if (rt::point_distance(e.x, e.y, t->x, t->y) < 80)
                    e.shotTimer = e.shotTimerBase / 4;
                break;
            case FireRule::withinRange:
                if (t && rt::point_distance(e.x, e.y, t->x, t->y) < 200) fire(e, k);
                break;
        }
    }
    // Runs in the firing step too: an interval of 60 leaves 59 now and fires again exactly 60
    // steps later.
    e.shotTimer = timer(e.shotTimer);
}
