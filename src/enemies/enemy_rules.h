#pragma once
// What each enemy kind of core/enemy_kinds.h does: its numbers, where it walks
// and when and how it fires, as one table of their differences.
#include <array>
#include <cstddef>

#include "core/enemy_kinds.h"
#include "runtime/values.h"

class par_enemy;

// Where a kind walks.
enum class WalkRule {
    wander,      // from the room's centre to one random point of the field after another
    huntPlants,  // hovers above and left of the nearest plant, else of the player
    chase,       // straight at the target
};
// When a kind fires, once its timer is 0.
enum class FireRule {
    always,       // with or without a target, in the last aim
    hunter,       // while it has a target; a quarter interval after a shot within 80 px
    withinRange,  // while the target is within 200 px
};

struct EnemyKindRow {
    double hpMax;
    double speed;        // pixels per step
    double fireSeconds;  // the fire interval
    const char* body;    // sprites and the firing sound
    const char* gun;
    double gunHeight, gunDist;
    WalkRule walk;
    FireRule fire;
    int shots;  // projectiles per shot
    double shotSpeed;
    double spread;                    // each projectile's direction: aim +- up to this, degrees
    double lifetimeMin, lifetimeMax;  // 0: par_shot's default
    const char* shot;
    const char* fireSound;
};

inline constexpr std::array<EnemyKindRow, kEnemyKindCount> kEnemyKinds = [] {
    using enum WalkRule;
    using enum FireRule;
    return std::array<EnemyKindRow, kEnemyKindCount>{{
#define NA_ENEMY_RULES(object, spawn, name, hpMax, speed, interval, body, gun, gunHeight, gunDist, \
                       walk, fire, shots, shotSpeed, spread, lifeMin, lifeMax, shot, sound)        \
    {hpMax, speed, interval,  body,   gun,     gunHeight, gunDist, walk,                           \
     fire,  shots, shotSpeed, spread, lifeMin, lifeMax,   shot,    sound},
        NA_ENEMY_KINDS(NA_ENEMY_RULES)
#undef NA_ENEMY_RULES
    }};
}();

inline const EnemyKindRow& enemy_kind(EnemyKind k) {
    return kEnemyKinds[static_cast<std::size_t>(k)];
}

// A kind's own events, run after its object parent's (enemies/par_enemy.h).
void enemy_kind_create(par_enemy& e, EnemyKind k);
void enemy_kind_begin_step(par_enemy& e, EnemyKind k);
void enemy_kind_step(par_enemy& e, EnemyKind k);

// The object of each kind.
rt::ObjectIndex enemy_kind_object(EnemyKind k);
// The kind's place in the list, or kEnemyKindCount for an object of no kind.
std::size_t enemy_kind_of(rt::ObjectIndex object);
// One of the kinds the nights draw in class `c` (peons, hulks, mega), chosen
// at random in the list's order; noone, drawing no number, when it has none.
rt::ObjectIndex enemy_kind_drawn(EnemyClass c);
