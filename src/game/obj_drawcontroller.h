#pragma once
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/values.h"
#include "runtime/vars.h"

// dsgDrawGrid: kept for its handle, which dumps show and later grids count
// from; the draw order is sorted in a plain list.
#define OBJ_DRAWCONTROLLER_VARS(X) X(int, dsgDrawGrid, rt::noone)

// Draws the whole field in fixed passes: tint, clock, ground water, the world
// sorted by y + z, glow and projectiles additively; then, in Draw End, above
// everything, the HUD, the weapon display, the slots, the cues and the cursor.
class NA_OBJECT(obj_drawcontroller, rt::Instance) {
  public:
    NA_VARS(OBJ_DRAWCONTROLLER_VARS)

    void create() override;
    // The keep part runs every world object's, glow's and projectile's keep in
    // the order they are drawn; the paint part paints the passes in that order.
    void drawKeep() override;
    void drawPaint() const override;
    void drawEndPaint() const override;
    void cleanUp() override;

  private:
    struct Row {
        double key;       // y + z
        std::size_t seq;  // creation order, among this frame's rows
        rt::Instance* inst;
    };
    // This frame's world objects in draw order: those whose draw script keeps
    // something, and (for the paint, when some keep nothing) all of them.
    std::vector<Row> keepRows_;
    mutable std::vector<Row> paintRows_;  // the paint's scratch, no state
    void sortRows(std::vector<Row>& rows, bool keepersOnly) const;
    void drawGroundWater() const;
    void drawGlowEffects() const;
    void drawCollisionBoxes() const;
};

// True when NIGHTACRE_DEBUG_BOXES=1: the field shows every collision box.
bool debug_boxes_shown();
