#pragma once
#include "base/par_gameobject.h"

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
class par_enemy : public par_gameobject {
  public:
    using Parent = par_gameobject;
    NA_OBJECT_DECL()
    NA_VARS(PAR_ENEMY_VARS)

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;

    // The target's instance, or nullptr when it is gone.
    rt::Instance* targetInstance() const;
};

// The classes night spawning counts; they only group the kinds.
class par_enemy_peon : public par_enemy {
  public:
    using Parent = par_enemy;
    NA_OBJECT_DECL()
};
class par_enemy_hulk : public par_enemy {
  public:
    using Parent = par_enemy;
    NA_OBJECT_DECL()
};
class par_enemy_mega : public par_enemy {
  public:
    using Parent = par_enemy;
    NA_OBJECT_DECL()
};

// Draws self: shadow, the body flipped towards the target, shivering after a hit
// and shading to magenta as health falls, then the gun.
void scr_draw_enemy();
