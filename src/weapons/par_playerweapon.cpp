#include "weapons/par_playerweapon.h"

#include <algorithm>

#include "core/timing.h"
#include "player/par_player.h"
#include "runtime/runtime.h"
#include "weapons/shot_scripts.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapon_drawing.h"
#include "weapons/weapon_table.h"

NA_OBJECT_DEF(par_playerweapon, NA_ROOT_OBJECT)

void par_playerweapon::create() {
    owner = rt::noone;
    active = 0;
    equipped = 0;
    myGunType = 1;
    gunSprite = weaponAssets.gunDefault;
    gunHeight = 12;
    gunDist = 16;
    gunMuzzleWidth = 20;
    gunMuzzleHeight = -6;
    shotScript = &scr_shotscript_test;
    drawScript = &scr_wep_drawscript_test;
    damage = 1;
    ammoPerShot = 1;
    clipSize = 10;
    shotsRemaining = clipSize;
    shotDelayBase = 20;
    shotDelay = 0;
    reloadTimerbase = sec(1);
    reloadTimer = reloadTimerbase;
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
    shotScript = r.shotScript;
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
    auto* o = rt::instance_of<par_player>(static_cast<int>(owner));
    if (!o) return;
    double* reserve = o->ammoOf(myGunType);
    if (rt::isTrue(active) && shotsRemaining > 0 && shotDelay <= 0) {
        rt::script_execute(shotScript);
        shotDelay = shotDelayBase;
        shotsRemaining -= ammoPerShot;
        if (reserve) *reserve -= ammoPerShot;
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
    active = 0;
}

void par_playerweapon::visitVars(rt::VarVisitor& v) {
    v("owner", owner);
    v("active", active);
    v("equipped", equipped);
    v("myGunType", myGunType);
    v.sprite("gunSprite", gunSprite);
    v("gunHeight", gunHeight);
    v("gunDist", gunDist);
    v("gunMuzzleWidth", gunMuzzleWidth);
    v("gunMuzzleHeight", gunMuzzleHeight);
    v("shotScript", shotScript);
    v("drawScript", drawScript);
    v("damage", damage);
    v("ammoPerShot", ammoPerShot);
    v("clipSize", clipSize);
    v("shotsRemaining", shotsRemaining);
    v("shotDelayBase", shotDelayBase);
    v("shotDelay", shotDelay);
    v("reloadTimerbase", reloadTimerbase);
    v("reloadTimer", reloadTimer);
}

void scr_load_weapon(double weapon) {
    auto* w = rt::instance_of<par_playerweapon>(static_cast<int>(weapon));
    auto* me = dynamic_cast<par_gameobject*>(rt::self());
    if (!w || !me) return;
    me->gunSprite = w->gunSprite;
    me->gunHeight = w->gunHeight;
    me->gunDist = w->gunDist;
    me->gunMuzzleWidth = w->gunMuzzleWidth;
    me->gunMuzzleHeight = w->gunMuzzleHeight;
    rt::with_each<par_playerweapon>([](par_playerweapon& other) { other.equipped = 0; });
    w->equipped = 1;
    w->shotDelay = 30;
}
