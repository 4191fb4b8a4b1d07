#pragma once
// The four enemy kinds as one table of their differences.
#include <array>
#include <cstddef>

#include "core/run_stats.h"
#include "enemies/par_enemy.h"

enum class EnemyKind { peon, planthunter, hulk, hulkShotgun };
inline constexpr std::size_t kEnemyKindCount = 4;
static_assert(kEnemyKindCount == kStatsEnemyKinds, "the run's statistics count every kind");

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

inline constexpr std::array<EnemyKindRow, kEnemyKindCount> kEnemyKinds{{
    // hpMax, speed, fire interval (s), body, gun, gunHeight, gunDist, walk, fire,
    // projectiles, their speed, spread, lifetime range, shot sprite, firing sound
    {5, 1, 2, "spr_enemy_peon", "spr_enemy_gun_small", 35, 20, WalkRule::wander, FireRule::always,
     1, 5, 0, 0, 0, "spr_shot_enemy_small", "snd_enemy_gun"},
    {5, 1, 2, "spr_enemy_planthunter", "spr_enemy_gun_small", 35, 20, WalkRule::huntPlants,
     FireRule::hunter, 1, 5, 0, 0, 0, "spr_shot_enemy_small", "snd_enemy_gun"},
    {20, 0.5, 0.5, "spr_enemy_hulk", "spr_enemy_gun_hulk", 40, 20, WalkRule::wander,
     FireRule::always, 1, 2, 0, 0, 0, "spr_shot_enemy_hulk", "snd_hulk_gun"},
    {30, 0.75, 0.5, "spr_enemy_shotgunhulk", "spr_enemy_gun_shotgun", 40, 20, WalkRule::chase,
     FireRule::withinRange, 8, 4, 20, 30, 35, "spr_shot_enemy_pellet", "snd_enemy_shotgun"},
}};

inline const EnemyKindRow& enemy_kind(EnemyKind k) {
    return kEnemyKinds[static_cast<std::size_t>(k)];
}

// A kind's own events, run after par_enemy's.
void enemy_kind_create(par_enemy& e, EnemyKind k);
void enemy_kind_begin_step(par_enemy& e, EnemyKind k);
void enemy_kind_step(par_enemy& e, EnemyKind k);

// Between a kind and its object parent: the kind's own events after the parent's.
template <EnemyKind K, class ClassParent>
class EnemyKindObject : public ClassParent {
  public:
    static constexpr EnemyKind kind = K;
    void create() override {
        ClassParent::create();
        enemy_kind_create(*this, K);
    }
    void beginStep() override {
        ClassParent::beginStep();
        enemy_kind_begin_step(*this, K);
    }
    void step() override {
        ClassParent::step();
        enemy_kind_step(*this, K);
    }
};

class obj_enemy_peon : public EnemyKindObject<EnemyKind::peon, par_enemy_peon> {
  public:
    using Parent = par_enemy_peon;
    NA_OBJECT_DECL()
};
class obj_enemy_peon_planthunter : public EnemyKindObject<EnemyKind::planthunter, par_enemy_peon> {
  public:
    using Parent = par_enemy_peon;
    NA_OBJECT_DECL()
};
class obj_enemy_hulk : public EnemyKindObject<EnemyKind::hulk, par_enemy_hulk> {
  public:
    using Parent = par_enemy_hulk;
    NA_OBJECT_DECL()
};
class obj_enemy_hulk_shotgun : public EnemyKindObject<EnemyKind::hulkShotgun, par_enemy_hulk> {
  public:
    using Parent = par_enemy_hulk;
    NA_OBJECT_DECL()
};

// The object of each kind, in table order.
rt::ObjectIndex enemy_kind_object(EnemyKind k);
// The kind's place in the table, or kEnemyKindCount for an object of no kind.
std::size_t enemy_kind_of(rt::ObjectIndex object);
