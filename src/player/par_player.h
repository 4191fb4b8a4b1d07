#pragma once
#include <array>

#include "world/par_gameobject.h"

// The player character. Slot arrays are indexed by weapon type 1..4; index 0 is unused.
class par_player : public par_gameobject {
public:
    NA_OBJECT_DECL()
    double hpMax = 6;
    double facing = 1;
    double showHealth = 0;
    double jumpTimerBase = 60;
    double jumpTimer = 0;
    int frontSprite = rt::noone, backSprite = rt::noone;
    double runFrame = 0;
    double spriteFrame = 6;
    double gunEquipped = 2;
    double gunEquippedLast = 2;
    std::array<double, 5> gunLevel{0, 0, 0, -1, -1};
    std::array<double, 5> gunID{rt::noone, rt::noone, rt::noone, rt::noone, rt::noone};
    std::array<double, 5> ammo{0, 1, 100, 25, 100};
    std::array<double, 5> ammoMax{0, 1, 200, 100, 500};
    double heldItem = 0;
    int heldItemSprite = rt::noone;
    double heldItemValue = 0;

    // The slot entry for a weapon type, or nullptr when the type is no slot.
    double* ammoOf(double type);
    double* ammoMaxOf(double type);

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;
    void keyPress(int key) override;
    void draw() override {}
    void globalLeftPressed() override {}
    void visitVars(rt::VarVisitor& v) override;
};
