#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// A projectile: moves by speed and direction; targets find it and spend it.
class par_shot : public rt::Instance {
public:
    NA_OBJECT_DECL()
    double hp = 1;
    double damage = 1;
    double push = 2;
    double lifetime = 9999;  // End Steps left; may have a fraction
    double destroyOnHit = 1;
    rt::Script drawScript = nullptr;
    double hasImpact = 1;

    void create() override;
    void endStep() override;
    void outsideRoom() override;
    void draw() override {}  // the draw controller draws projectiles additively
    void visitVars(rt::VarVisitor& v) override;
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
