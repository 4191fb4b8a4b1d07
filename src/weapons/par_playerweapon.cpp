#include "weapons/par_playerweapon.h"

NA_OBJECT_DEF(par_playerweapon, NA_ROOT_OBJECT)

void par_playerweapon::create() {}
void par_playerweapon::endStep() {}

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
