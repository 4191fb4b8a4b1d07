#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/values.h"
#include "runtime/vars.h"

// lifetime: End Steps left; may have a fraction.
#define PAR_SHOT_VARS(X)               \
    X(double, hp, 1)                   \
    X(double, damage, 1)               \
    X(double, push, 2)                 \
    X(double, lifetime, 9999)          \
    X(bool, destroyOnHit, true)        \
    X(rt::Script, drawScript, nullptr) \
    X(bool, hasImpact, true)

// A projectile: moves by speed and direction; targets find it and spend it.
class NA_OBJECT(par_shot, rt::Instance) {
  public:
    NA_VARS(PAR_SHOT_VARS)

    void endStep() override;
    void outsideRoom() override;
    // The draw controller draws projectiles additively
    NA_DRAWS_NOTHING(par_shot)
};

// Everything the player's weapons fire, melee strokes included.
class NA_OBJECT(obj_shot_player, par_shot) {
  public:
};

// Everything enemies fire.
class NA_OBJECT(obj_shot_enemy, par_shot) {
  public:
};

// How a kind of projectile is drawn, by its sprite: a tinted halo, a short
// trail behind it and a white-hot core, over a dark ring where the ground is
// bright. Only drawing: the sprite and its mask stay what they were.
struct ShotLook {
    rt::Color glow = 0;    // the halo's tint
    double glowScale = 0;  // of the 32-pixel halo sprite; 0: the sprite alone
    double coreScale = 0;  // a white core on top; 0: none
    double darkScale = 0;  // a dark ring under it all; 0: none
    int trail = 0;         // halo copies behind it
};
void shot_look_set(int sprite, const ShotLook& look);
void shot_looks_clear();

// Every projectile, as the draw controller draws them: the dark rings with
// normal blending, then halos, trails, sprites and cores additively. A
// projectile with a draw script draws itself (additively) instead: its keep
// part runs in keep_shots, in the controller's keep pass, and its paint part here.
void keep_shots();
void draw_shots();
