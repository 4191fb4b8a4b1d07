#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

enum class WeaponKind;

// One weapon of one owner: its firing parameters, clip, shot delay and reload.
// Invisible: the owner draws it in hand and the draw controller its ammo display.
class par_playerweapon : public rt::Instance {
public:
    NA_OBJECT_DECL()
    double owner = rt::noone;
    double active = 0;
    double equipped = 0;
    double myGunType = 1;
    int gunSprite = rt::noone;
    double gunHeight = 12;
    double gunDist = 16;
    double gunMuzzleWidth = 20;
    double gunMuzzleHeight = -6;
    rt::Script shotScript = nullptr;
    rt::Script drawScript = nullptr;
    double damage = 1;
    double ammoPerShot = 1;
    double clipSize = 10;
    double shotsRemaining = 10;
    double shotDelayBase = 20;
    double shotDelay = 0;
    double reloadTimerbase = 60;
    double reloadTimer = 60;

    void create() override;
    void endStep() override;
    void draw() override {}
    void visitVars(rt::VarVisitor& v) override;

protected:
    // A weapon object's Create: the defaults, then its own row of the weapon table.
    void createAs(WeaponKind kind);
};

// Equips a weapon instance; self is its owner. The caller sets gunEquipped.
void scr_load_weapon(double weapon);
