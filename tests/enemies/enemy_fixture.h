#pragma once
// A farm room at night with the spawning switched off, and enemies placed by hand.
#include "core/globals.h"
#include "enemies/enemy_rules.h"
#include "enemies/par_enemy.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/runtime.h"
#include "support/farm_session_edit.h"
#include "support/harness.h"
#include "weapons/par_shot.h"

namespace efix {

inline obj_levelcontroller* lc() {
    return test::find<obj_levelcontroller>();
}

// A night that never ends and spawns nothing, so no enemy comes or goes by itself.
inline void quietNight() {
    auto* c = lc();
    test::set_day(c->session, 0);
    test::set_time_left(c->session, 1e9);
    for (auto& row : c->spawns.enemySlots) row.assign(row.size(), 0);
}

inline par_enemy* place(EnemyKind k, double x, double y) {
    return static_cast<par_enemy*>(rt::instance_get(
        rt::instance_create_layer(x, y, global.layerInstance, enemy_kind_object(k))));
}

// An enemy that stands still where it is put and never fires by itself.
inline par_enemy* still(EnemyKind k, double x, double y) {
    par_enemy* e = place(k, x, y);
    e->moveSpeedBase = 0;
    e->moveTargetX = x;
    e->moveTargetY = y;
    e->shotTimer = 1e9;
    return e;
}

// A player shot that sits where it is put and pushes nothing.
inline obj_shot_player* shotOn(double x, double y, double damage, bool destroyOnHit = true) {
    auto* s = rt::create<obj_shot_player>(x, y, global.layerInstance);
    s->damage = damage;
    s->destroyOnHit = destroyOnHit ? 1 : 0;
    s->push = 0;
    s->lifetime = 1e9;
    return s;
}

inline int enemyShots() {
    return test::count<obj_shot_enemy>();
}

}  // namespace efix
