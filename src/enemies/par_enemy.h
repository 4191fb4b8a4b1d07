#pragma once
#include "base/par_gameobject.h"
#include "core/enemy_kinds.h"
#include "enemies/enemy_rules.h"

// target: an instance id, or an object index standing for its first instance.
// shotTimer counts down to the next shot; shotTimerBase is the kind's fire interval.
#define PAR_ENEMY_VARS(X)                \
    X(double, hpMax, 5)                  \
    X(rt::InstanceId, target, rt::noone) \
    X(double, moveTargetX, 0)            \
    X(double, moveTargetY, 0)            \
    X(double, facing, 1)                 \
    X(double, shotTimerBase, 0)          \
    X(double, shotTimer, 0)

// What every enemy shares: aims at its target and walks to its move target at
// full speed, takes hits from the player's shots, dies for 5 money.
class NA_OBJECT(par_enemy, par_gameobject) {
  public:
    NA_VARS(PAR_ENEMY_VARS)

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;

    // The target's instance, or nullptr when it is gone.
    rt::Instance* targetInstance() const;

    // The hit wobble this frame, kept for the paint: no game state, so not listed.
    HitWobble hitWobble;
};

// The classes night spawning counts; they only group the kinds.
class NA_OBJECT(par_enemy_peon, par_enemy) {
  public:
};
class NA_OBJECT(par_enemy_hulk, par_enemy) {
  public:
};
class NA_OBJECT(par_enemy_mega, par_enemy) {
  public:
};

// Draws self: shadow, the body flipped towards the target, shivering after a hit
// and shading to magenta as health falls, then the gun.
void scr_draw_enemy();

// A spawn class's object, the parent of the kinds the nights draw in it.
template <EnemyClass C>
struct EnemyClassObject {
    using type = par_enemy;  // otherwise: no class counts it
};
template <>
struct EnemyClassObject<EnemyClass::peons> {
    using type = par_enemy_peon;
};
template <>
struct EnemyClassObject<EnemyClass::hulks> {
    using type = par_enemy_hulk;
};
template <>
struct EnemyClassObject<EnemyClass::mega> {
    using type = par_enemy_mega;
};
template <EnemyKind K>
using EnemyKindParent = typename EnemyClassObject<enemy_kind_entry(K).spawn>::type;

// The kinds' objects, one per row of NA_ENEMY_KINDS: their spawn class's
// events, then the kind's own.
#define NA_ENEMY_CLASS(object, ...)                               \
    class NA_OBJECT(object, EnemyKindParent<EnemyKind::object>) { \
      public:                                                     \
        void create() override {                                  \
            Parent::create();                                     \
            enemy_kind_create(*this, EnemyKind::object);          \
        }                                                         \
        void beginStep() override {                               \
            Parent::beginStep();                                  \
            enemy_kind_begin_step(*this, EnemyKind::object);      \
        }                                                         \
        void step() override {                                    \
            Parent::step();                                       \
            enemy_kind_step(*this, EnemyKind::object);            \
        }                                                         \
    };
NA_ENEMY_KINDS(NA_ENEMY_CLASS)
#undef NA_ENEMY_CLASS
