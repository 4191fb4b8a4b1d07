#include "weapons/par_playerweapon.h"

#include <algorithm>

#include "core/timing.h"
#include "runtime/runtime.h"
#include "weapons/shot_patterns.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapon_drawing.h"
#include "weapons/weapon_owner.h"

rt::ObjectIndex weapon_object(WeaponKind kind) {
    static constexpr rt::ObjectIndex (*kObjects[])() = {
#define NA_WEAPON_INDEX(object, ...) &object::objectIndex,
        NA_WEAPON_KINDS(NA_WEAPON_INDEX)
#undef NA_WEAPON_INDEX
    };
    const auto k = static_cast<std::size_t>(kind);
    return k < kWeaponKindCount ? kObjects[k]() : rt::noone;
}

namespace {
template <WeaponKind K>
void fireOwnPattern() {
    shots::run_shot_pattern(weaponRow(K).shot);
}
constexpr rt::Script kShotScripts[] = {
#define NA_WEAPON_SHOT(object, ...) &fireOwnPattern<WeaponKind::object>,
    NA_WEAPON_KINDS(NA_WEAPON_SHOT)
#undef NA_WEAPON_SHOT
};
// Named as the program starts, as NA_SCRIPT names a script: kinds that share a
// pattern share its name in dumps.
[[maybe_unused]] const bool kShotScriptsNamed = [] {
    for (std::size_t k = 0; k < kWeaponKindCount; ++k)
        rt::script_register(kWeaponRows[k].shot.script, kShotScripts[k]);
    return true;
}();
}  // namespace

rt::Script weapon_shot_script(WeaponKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    return k < kWeaponKindCount ? kShotScripts[k] : nullptr;
}

void par_playerweapon::create() {
    gunSprite = weaponAssets.gunDefault;
    shotScript = &scr_shotscript_test;
    drawScript = &scr_wep_drawscript_test;
}

void par_playerweapon::createAs(WeaponKind kind) {
    par_playerweapon::create();
    const WeaponRow& r = weaponRow(kind);
    myGunType = r.myGunType;
    gunSprite = weaponAssets.inHand[static_cast<std::size_t>(kind)];
    gunHeight = r.gunHeight;
    gunDist = r.gunDist;
    gunMuzzleWidth = r.gunMuzzleWidth;
    gunMuzzleHeight = r.gunMuzzleHeight;
    shotScript = weapon_shot_script(kind);
    drawScript = r.drawScript;
    damage = r.damage;
    ammoPerShot = r.ammoPerShot;
    clipSize = r.clipSize;
    shotsRemaining = clipSize;
    shotDelayBase = r.shotDelayBase;
    shotDelay = 2;
}

void par_playerweapon::endStep() {
    // A weapon whose owner has gone keeps everything as it was, the request included.
    auto* o = owner_carrier(owner);
    if (!o) return;
    double* reserve = o->ammoOf(myGunType);
    if (active && shotsRemaining > 0 && shotDelay <= 0) {
        rt::script_execute(shotScript);
        shotDelay = shotDelayBase;
        // A two-round shot may go off with one round left; it spends what there is.
        shotsRemaining = std::max(0.0, shotsRemaining - ammoPerShot);
        if (reserve) *reserve = std::max(0.0, *reserve - ammoPerShot);
    }
    // Weapons out of hand go on reloading, so a holstered empty clip fills up.
    if (shotsRemaining <= 0 && reserve && *reserve > 0) {
        reloadTimer = timer(reloadTimer);
        if (rt::realEq(reloadTimer, 0)) {
            shotsRemaining += std::min(clipSize, *reserve);
            reloadTimer = reloadTimerbase;
        }
    }
    shotDelay = timer(shotDelay);
    active = false;
}

void scr_load_weapon(rt::InstanceId weapon) {
    auto* me = rt::self_as<par_gameobject>();
    auto* w = weapon == rt::noone ? nullptr : rt::instance_of<par_playerweapon>(weapon);
    if (!w || !me) return;
#define NA_COPY_GUN(type, name, ...) me->name = w->name;
    NA_GUN_GEOMETRY_VARS(NA_COPY_GUN)
#undef NA_COPY_GUN
    rt::with_each<par_playerweapon>([](par_playerweapon& other) { other.equipped = false; });
    w->equipped = true;
    w->shotDelay = 30;
}
