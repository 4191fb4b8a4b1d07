#pragma once
#include "base/par_gameobject.h"
#include "core/timing.h"
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "weapons/weapon_kinds.h"
#include "weapons/weapons.h"

#define PAR_PLAYERWEAPON_VARS(X)        \
    X(rt::InstanceId, owner, rt::noone) \
    X(bool, active, false)              \
    X(bool, equipped, false)            \
    X(double, myGunType, 1)             \
    NA_GUN_GEOMETRY_VARS(X)             \
    X(rt::Script, shotScript, nullptr)  \
    X(rt::Script, drawScript, nullptr)  \
    X(double, damage, 1)                \
    X(double, ammoPerShot, 1)           \
    X(double, clipSize, 10)             \
    X(double, shotsRemaining, 10)       \
    X(double, shotDelayBase, 20)        \
    X(double, shotDelay, 0)             \
    X(double, reloadTimerbase, sec(1))  \
    X(double, reloadTimer, sec(1))

// One weapon of one owner: its firing parameters, clip, shot delay and reload.
// Invisible: the owner draws it in hand and the draw controller its ammo display.
class NA_OBJECT(par_playerweapon, rt::Instance) {
  public:
    NA_VARS(PAR_PLAYERWEAPON_VARS)

    void create() override;
    void endStep() override;
    NA_DRAWS_NOTHING(par_playerweapon)

  protected:
    // A weapon object's Create: the defaults, then its own row of the weapon table.
    void createAs(WeaponKind kind);
};

// The weapon objects, one per row of the weapon kinds: each Create takes its row.
#define NA_WEAPON_CLASS(object, ...)                             \
    class NA_OBJECT(object, par_playerweapon) {                  \
      public:                                                    \
        void create() override { createAs(WeaponKind::object); } \
    };
NA_WEAPON_KINDS(NA_WEAPON_CLASS)
#undef NA_WEAPON_CLASS

// The object index of each weapon kind.
rt::ObjectIndex weapon_object(WeaponKind kind);
