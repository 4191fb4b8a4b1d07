#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// lifetime: End Steps left; may have a fraction.
#define PAR_SHOT_VARS(X)                  \
    X(double, hp, 1)                      \
    X(double, damage, 1)                  \
    X(double, push, 2)                    \
    X(double, lifetime, 9999)             \
    X(double, destroyOnHit, 1)            \
    X(rt::Script, drawScript, nullptr)    \
    X(double, hasImpact, 1)

// A projectile: moves by speed and direction; targets find it and spend it.
class par_shot : public rt::Instance {
public:
    NA_OBJECT_DECL()
    NA_VARS(rt::Instance, PAR_SHOT_VARS)

    void endStep() override;
    void outsideRoom() override;
    // The draw controller draws projectiles additively
    NA_DRAWS_NOTHING(par_shot)
};

// Everything the player's weapons fire, melee strokes included.
class obj_shot_player : public par_shot {
public:
    NA_OBJECT_DECL()
};

// Everything enemies fire.
class obj_shot_enemy : public par_shot {
public:
    NA_OBJECT_DECL()
};
