#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/values.h"

// Draws the whole field in fixed passes: tint, clock, ground water, the world
// sorted by y + z, glow and projectiles additively, then HUD, weapons and cursor.
class obj_drawcontroller : public rt::Instance {
public:
    NA_OBJECT_DECL()
    int dsgDrawGrid = rt::noone;  // rows of (instance id, y + z); zeros between frames

    void create() override;
    void draw() override;
    void cleanUp() override;
    void visitVars(rt::VarVisitor& v) override;

private:
    void drawGroundWater();
    void drawGlowEffects();
};
