#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The base of the farm's world objects: movement by intent and push, slowing
// on plants, the bounds clamp, height and jump, and the held gun's geometry.
class par_gameobject : public rt::Instance {
public:
    NA_OBJECT_DECL()
    double hp = 3;
    double z = 0;
    double jump = 0;
    double jumpDecay = 0.2;
    double isJumping = 0;
    rt::Script drawScript = nullptr;  // nullptr: scr_draw_gameobject
    double hasShadow = 1;
    double invulnerable = 0;
    double tilt = 0;
    double gunDrawRecoil = 0;
    double gunDrawTilt = 0;
    double keepInBounds = 1;
    double isMobile = 1;
    double moveX = 0, moveY = 0;
    double diagonal = 0;
    double pushX = 0, pushY = 0;
    double pushFriction = 0.9;
    double moveSpeedBase = 1;
    double moveSpeed = 1;
    double mouseDir = 0;
    int gunSprite = rt::noone;
    double gunHeight = 12;
    double gunDist = 16;
    double gunMuzzleWidth = 20;
    double gunMuzzleHeight = -6;
    double gunScale = 1;
    double gunPosX = 0, gunPosY = 0;
    double shotOriginX = 0, shotOriginY = 0;

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;
    void draw() override {}  // the draw controller draws world objects
    void visitVars(rt::VarVisitor& v) override;
};

// Draws self: shadow on the ground, body lifted by z, then the gun.
void scr_draw_gameobject();
