#pragma once
// The base of every object of the game. Events are virtual functions; an
// object without a handler inherits its parent's, and `event_inherited` is a
// call of the parent class's handler.
#include <array>
#include <memory>

#include "runtime/values.h"
#include "runtime/vars.h"

namespace rt {

inline constexpr int kAlarmCount = 12;

struct BBox {
    double left = 0, top = 0, right = 0, bottom = 0;  // right and bottom are exclusive edges
};

class Instance {
public:
    virtual ~Instance() = default;

    // Built-in variables.
    InstanceId id = noone;
    ObjectIndex object_index = noone;
    double x = 0, y = 0, xstart = 0, ystart = 0;
    double speed = 0, direction = 0;
    int sprite_index = noone;
    int mask_index = noone;  // noone: the sprite's own mask
    // False: the mask keeps its size whatever the image scale (a crop drawn at
    // height 0 must still be hit and stand in water).
    bool maskScaled = true;
    double image_index = 0, image_angle = 0;
    double image_xscale = 1, image_yscale = 1;
    Color image_blend = 16777215;
    double image_alpha = 1;
    std::array<double, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    double depth = 0;
    int layer = -1;
    bool visible = true;
    bool persistent = false;

    // Events. The defaults do nothing, except Draw, which draws the sprite.
    virtual void create() {}
    virtual void cleanUp() {}
    virtual void beginStep() {}
    virtual void step() {}
    virtual void endStep() {}
    virtual void alarmEvent(int /*index*/) {}
    virtual void draw();
    virtual void drawEnd() {}
    virtual void keyPress(int /*key*/) {}
    virtual void leftPressed() {}        // left button pressed over this instance's mask
    virtual void globalLeftPressed() {}
    virtual void globalMiddlePressed() {}
    virtual void outsideRoom() {}
    virtual void roomEnd() {}

    // Lists the object's own variables, parent's first (built-ins are listed by the runtime).
    virtual void visitVars(VarVisitor&) {}

    bool alive() const { return !destroyed_; }
    bool hasMask() const;
    BBox bbox() const;                  // at the current position
    BBox bboxAt(double px, double py) const;

private:
    friend class World;
    bool destroyed_ = false;
    bool wasOutside_ = false;
    // What the collision grid last saw of this instance's mask.
    double keyX_ = 0, keyY_ = 0, keyXs_ = 1, keyYs_ = 1;
    int keySprite_ = -1000, keyMask_ = -1000;
    struct GridCells {  // where the grids hold it: nowhere, the overflow list, or a block of cells
        bool inGrid = false, overflow = false;
        int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
        bool operator==(const GridCells&) const = default;
    };
    GridCells cells_;
    bool watched_ = false;  // handed out as a pointer in this event: may be written from elsewhere
};

}  // namespace rt
