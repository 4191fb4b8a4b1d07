#pragma once
// The base of every object of the game. Events are virtual functions; an
// object without a handler inherits its parent's, and `event_inherited` is a
// call of the parent class's handler.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/assets.h"
#include "runtime/values.h"
#include "runtime/vars.h"

namespace rt {

inline constexpr int kAlarmCount = 12;

// An instance's twelve alarms. A write through [] arms them, and only armed
// alarms are counted down: most instances never set one, and the step need
// not read theirs.
class Alarms {
  public:
    double& operator[](std::size_t k) {
        armed_ = true;
        return a_[k];
    }
    double operator[](std::size_t k) const { return a_[k]; }
    const double* data() const { return a_.data(); }
    static constexpr std::size_t size() { return kAlarmCount; }
    bool armed() const { return armed_; }
    // Once none is set (none above 0), there is nothing to count down.
    void disarmIfIdle() {
        bool set = false;
        for (double a : a_) set |= a > 0;
        armed_ = set;
    }

  private:
    std::array<double, kAlarmCount> a_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool armed_ = false;
};

// The events a class handles. The step skips an instance whose class leaves an
// event to the empty default, so a field of projectiles costs only the events
// they have.
enum EventBit : std::uint16_t {
    kEvBeginStep = 1 << 0,
    kEvStep = 1 << 1,
    kEvEndStep = 1 << 2,
    kEvAlarm = 1 << 3,
    kEvDraw = 1 << 4,
    kEvDrawEnd = 1 << 5,
    kEvKeyPress = 1 << 6,
    kEvLeftPressed = 1 << 7,
    kEvGlobalLeftPressed = 1 << 8,
    kEvGlobalMiddlePressed = 1 << 9,
    kEvOutsideRoom = 1 << 10,
    kEvRoomEnd = 1 << 11,
    kEvDrawKeep = 1 << 12,     // Draw's keep part; kEvDraw is its paint part
    kEvDrawEndKeep = 1 << 13,  // Draw End's keep part; kEvDrawEnd is its paint part
    kEvAll = (1 << 14) - 1,
};
inline constexpr int kEventKinds = 14;  // the bits above
inline constexpr std::uint16_t kDrawParts = kEvDraw | kEvDrawKeep | kEvDrawEnd | kEvDrawEndKeep;

struct BBox {
    double left = 0, top = 0, right = 0, bottom = 0;  // right and bottom are exclusive edges
};

class Instance {
  public:
    virtual ~Instance() = default;

    // Built-in variables. What every event, draw and query reads comes first, so
    // that an instance visited out of memory order costs two cache lines, not five.
    InstanceId id = noone;
    ObjectIndex object_index = noone;
    double x = 0, y = 0;
    int sprite_index = noone;
    int mask_index = noone;  // noone: the sprite's own mask
    // False: the mask keeps its size whatever the image scale (a crop drawn at
    // height 0 must still be hit and stand in water).
    bool maskScaled = true;
    bool visible = true;
    bool persistent = false;

  private:
    friend class World;
    bool destroyed_ = false;
    bool wasOutside_ = false;
    bool watched_ = false;  // handed out as a pointer in this event: may be written from elsewhere
    std::uint16_t events_ = kEvAll;  // from the class, set as the instance is made

  public:
    double image_index = 0, image_angle = 0;
    double image_xscale = 1, image_yscale = 1;
    Color image_blend = 16777215;
    double image_alpha = 1;
    double depth = 0;
    double speed = 0, direction = 0;
    double xstart = 0, ystart = 0;
    Alarms alarm;
    int layer = -1;

    // Events. The defaults do nothing, except Draw, which draws the sprite; a
    // class whose Draw draws nothing says so with NA_DRAWS_NOTHING.
    virtual void create() {}
    virtual void cleanUp() {}
    virtual void beginStep() {}
    virtual void step() {}
    virtual void endStep() {}
    virtual void alarmEvent(int /*index*/) {}
    // Draw and Draw End come in two parts. The keep part changes what drawing
    // changes in the game (a selection cleared, a facing, a colour, the random
    // numbers of a shake) and runs every frame, seen or not. The paint part
    // then only paints, reading the instance as the keep part left it (it is
    // const), and the runtime runs it only while a renderer takes vertices:
    // never in a headless run, nor while the watch runs ahead. So a game plays
    // the same drawn and unseen, whatever a paint part does.
    virtual void drawKeep() {}
    virtual void drawPaint() const;  // draws the sprite
    virtual void drawEndKeep() {}
    virtual void drawEndPaint() const {}
    virtual void keyPress(int /*key*/) {}
    virtual void leftPressed() {}  // left button pressed over this instance's mask
    virtual void globalLeftPressed() {}
    virtual void globalMiddlePressed() {}
    virtual void outsideRoom() {}
    virtual void roomEnd() {}

    // Lists the object's own variables, parent's first (built-ins are listed by the runtime).
    virtual void visitVars(VarVisitor&) {}

    bool alive() const { return !destroyed_; }
    bool hasMask() const;
    BBox bbox() const;  // at the current position
    BBox bboxAt(double px, double py) const;
    // The mask's box with the origin at (px, py); false, and no box, without a mask.
    // Inline: the collision loops call it once per candidate.
    bool maskAt(double px, double py, BBox& box) const {
        const Sprite* s = sprite_get(mask_index >= 0 ? mask_index : sprite_index);
        if (!s) return false;
        const double xs = maskScaled ? image_xscale : 1, ys = maskScaled ? image_yscale : 1;
        if (xs == 1 && ys == 1) {  // most masks: unscaled, and a mask is never inside out
            box = {px + s->maskFromLeft, py + s->maskFromTop, px + s->maskFromRight,
                   py + s->maskFromBottom};
            return true;
        }
        double l = px + s->maskFromLeft * xs;
        double r = px + s->maskFromRight * xs;
        double t = py + s->maskFromTop * ys;
        double b = py + s->maskFromBottom * ys;
        if (l > r) std::swap(l, r);
        if (t > b) std::swap(t, b);
        box = {l, t, r, b};
        return true;
    }

  private:
    // What the collision grid last saw of this instance's mask.
    double keyX_ = 0, keyY_ = 0, keyXs_ = 1, keyYs_ = 1;
    int keySprite_ = -1000, keyMask_ = -1000;
    struct GridCells {  // where the grids hold it: nowhere, the overflow list, or a block of cells
        bool inGrid = false, overflow = false;
        int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
        bool operator==(const GridCells&) const = default;
    };
    GridCells cells_;
    // The motion's sine and cosine and the direction they are for: a projectile keeps its heading.
    double motionDir_ = std::numeric_limits<double>::quiet_NaN(), motionSin_ = 0, motionCos_ = 1;
};

namespace detail {
template <class Member, class T>
constexpr bool inheritsFrom(Member T::*) {
    return std::is_same_v<T, Instance>;
}
// Only while the part that does nothing is NA_DRAWS_NOTHING's: a child may draw again.
template <class T>
constexpr bool paintsNothing() {
    if constexpr (requires { typename T::DrawsNothing; })
        return std::is_same_v<decltype(&T::drawPaint), void (T::DrawsNothing::*)() const>;
    else
        return false;
}
template <class T>
constexpr bool keepsNothing() {
    if constexpr (requires { typename T::DrawsNothing; })
        return std::is_same_v<decltype(&T::drawKeep), void (T::DrawsNothing::*)()>;
    else
        return inheritsFrom(&T::drawKeep);
}
}  // namespace detail

// The events class T handles, read from its declarations: an event whose
// handler is still the base's empty one is left out.
template <class T>
constexpr std::uint16_t events_of() {
    std::uint16_t m = 0;
    auto add = [&m](bool handled, EventBit bit) {
        if (handled) m = static_cast<std::uint16_t>(m | bit);
    };
    add(!detail::inheritsFrom(&T::beginStep), kEvBeginStep);
    add(!detail::inheritsFrom(&T::step), kEvStep);
    add(!detail::inheritsFrom(&T::endStep), kEvEndStep);
    add(!detail::inheritsFrom(&T::alarmEvent), kEvAlarm);
    add(!detail::paintsNothing<T>(), kEvDraw);
    add(!detail::keepsNothing<T>(), kEvDrawKeep);
    add(!detail::inheritsFrom(&T::drawEndPaint), kEvDrawEnd);
    add(!detail::inheritsFrom(&T::drawEndKeep), kEvDrawEndKeep);
    add(!detail::inheritsFrom(&T::keyPress), kEvKeyPress);
    add(!detail::inheritsFrom(&T::leftPressed), kEvLeftPressed);
    add(!detail::inheritsFrom(&T::globalLeftPressed), kEvGlobalLeftPressed);
    add(!detail::inheritsFrom(&T::globalMiddlePressed), kEvGlobalMiddlePressed);
    add(!detail::inheritsFrom(&T::outsideRoom), kEvOutsideRoom);
    add(!detail::inheritsFrom(&T::roomEnd), kEvRoomEnd);
    return m;
}

}  // namespace rt

// In a class body: its Draw does nothing, neither part (it is drawn elsewhere,
// or not at all), whatever a parent's Draw did.
#define NA_DRAWS_NOTHING(Class)        \
    void drawKeep() override {}        \
    void drawPaint() const override {} \
    using DrawsNothing = Class;
