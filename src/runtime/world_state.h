#pragma once
// The world's state, shared by the runtime files that each keep one concern of
// it: world.cpp (instances and the passes of a step), collision_grid.cpp (the
// grids that answer collision queries), rooms.cpp (rooms, views, layers) and
// input.cpp (keys, buttons, the mouse and the window). Only they include it.
#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "runtime/compiler.h"
#include "runtime/id_table.h"
#include "runtime/platform.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"
#include "runtime/wiring.h"

namespace rt {

inline constexpr int kViews = 8;
inline constexpr int kKeys = 256;
inline constexpr int kButtons = 4;
inline constexpr int kAllTarget = -3;

struct Layer {
    int id;
    std::string name;
    double depth;
};

struct Camera {
    double x, y, w, h;
};

struct DrawItem {
    double depth;
    long order;
    Instance* inst;  // nullptr: a particle system
    int system;
};

// Collision grid: one per object family that is queried, rebuilt lazily at the
// first query of every pass over the instances. Within a pass a member's mask
// moves in the grid as soon as a query could see the move: code can write only
// itself, the instance a `with` body visits, or an instance it got a pointer to
// from the runtime. So before each query the world checks self, the selves of
// the enclosing scopes, and the instances handed out as pointers since the
// outermost event began; when that event ends, their moves are taken in and the
// list starts empty again, so it stays as short as one event's reach.
inline constexpr double kCell = 64;
inline constexpr double kGridMargin = 256;  // room for instances just outside the room
inline constexpr int kGridMinFamily = 32;   // smaller families are scanned
inline constexpr int kMaxCellsPerInstance = 64;

struct CollisionGrid {
    long epoch = -1;
    int cols = 0, rows = 0;
    std::vector<std::vector<Instance*>> cells;
    std::vector<Instance*> overflow;  // too large for the grid, or beyond it
};

extern NullRenderer gNullRenderer;

class World {
  public:
    std::vector<RoomDef> rooms;
    std::vector<std::array<View, kViews>> views;
    std::vector<Camera> cameras;
    std::vector<Layer> layers;
    int nextLayerId = 1;

    std::vector<std::unique_ptr<Instance>> owned;
    std::vector<Instance*> order;  // creation order; dead ones stay until the step ends
    // The same in part: per event, the instances whose class handles it, and those
    // with a Draw or a Draw End. A pass visits only these, not every instance.
    std::array<std::vector<Instance*>, kEventKinds> handlers;
    std::vector<Instance*> drawers;
    IdTable byId;
    std::vector<std::vector<Instance*>> family;  // per object: its instances and its children's
    std::vector<int> familyAlive;
    InstanceId nextId = kFirstInstanceId;
    bool anyDestroyed = false;

    int pendingRoom = -1;
    bool paused = false;
    Script pauseScript = nullptr;
    void (*optionHandler)(int, double) = nullptr;
    bool ended = false;
    bool started = false;
    long steps = 0;

    bool held[kKeys] = {}, pressed[kKeys] = {}, released[kKeys] = {};
    bool anyKeyPressed = false;  // most steps press nothing: the key events are skipped
    bool mHeld[kButtons] = {}, mPressed[kButtons] = {}, mReleased[kButtons] = {};
    std::vector<InputEvent> queued;
    std::vector<InputEvent> lateReleases;  // taps: the release waits for the next step

    std::vector<CollisionGrid> grids;  // per family
    long epoch = 0;
    long builtEpoch = -1;  // the epoch of the last grid built: before one is, no grid is valid
    double sizedW = -1, sizedH = -1;  // the room size the grid size below is for
    int sizedCols = 0, sizedRows = 0;
    bool gridEnabled = true;
    std::vector<Instance*> watched;  // pointers handed out in this event; checked before each query

    Instance* current = nullptr;
    Renderer* renderer = &gNullRenderer;
    PlatformWindow* window = nullptr;
    bool fullscreen = false;
    int cursor = 0;
    std::vector<DrawItem> drawList;

    void ensureFamily(ObjectIndex obj) {
        if (static_cast<int>(family.size()) <= obj) {
            family.resize(obj + 1);
            familyAlive.resize(obj + 1, 0);
        }
    }

    Instance* byTargetFirst(int target) {
        if (target >= kFirstInstanceId) {
            return byId.find(target);
        }
        if (target == kAllTarget) {
            for (Instance* i : order)
                if (i->alive()) return i;
            return nullptr;
        }
        if (!object_exists(target) || target >= static_cast<int>(family.size())) return nullptr;
        for (Instance* i : family[target])
            if (i->alive()) return i;
        return nullptr;
    }

    // Calls fn on each live instance of the target that existed when the call began.
    template <class F>
    void eachOf(int target, F&& fn) {
        if (target >= kFirstInstanceId) {
            if (Instance* i = byTargetFirst(target)) fn(*i);
            return;
        }
        std::vector<Instance*>* list = nullptr;
        if (target == kAllTarget) {
            list = &order;
        } else {
            if (!object_exists(target) || target >= static_cast<int>(family.size())) return;
            list = &family[target];
        }
        // Index loop: the list may grow while we walk it, and new instances are skipped.
        const std::size_t n = list->size();
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = (*list)[k];
            if (i->alive()) fn(*i);
        }
    }

    // Runs one event on every live instance whose class handles it.
    template <class F>
    void forEachEvent(EventBit event, F&& fn) {
        ++epoch;
        const std::vector<Instance*>& list = handlers[std::countr_zero(unsigned(event))];
        // Index loop: the list may grow while we walk it, and new instances are skipped.
        const std::size_t n = list.size();
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = list[k];
            if (!i->alive()) continue;
            SelfScope s(i);
            fn(*i);
            noteMoves(i);
        }
    }

    static bool keyChanged(const Instance* i) {
        return i->x != i->keyX_ || i->y != i->keyY_ || i->image_xscale != i->keyXs_ ||
               i->image_yscale != i->keyYs_ || i->sprite_index != i->keySprite_ ||
               i->mask_index != i->keyMask_;
    }

    // Only for v at or past the grid's near edge: the cast then rounds down, as floor would.
    static int cellOf(double v) { return static_cast<int>((v + kGridMargin) / kCell); }

    // The grid's size for the room as it is now; recomputed only when the room's size changes.
    void gridSize(int& cols, int& rows);

    // The cells box b covers, or false when it belongs in the overflow list.
    bool cellsOf(const BBox& b, int& c0, int& r0, int& c1, int& r1);

    // Records where the grids hold the instance now; the grids themselves are updated by the
    // caller.
    void storeKey(Instance* i);

    bool gridValid(ObjectIndex o) const {
        return o < static_cast<int>(grids.size()) && grids[o].epoch == epoch;
    }

    static void gridInsert(CollisionGrid& g, Instance* i);

    static void eraseFrom(std::vector<Instance*>& v, Instance* i);

    static void gridErase(CollisionGrid& g, Instance* i, const Instance::GridCells& at);

    // A moved mask moves in every grid that holds it; a small move often stays in its cells.
    // While no grid is valid nothing needs to hear of moves: the first grid built
    // notes its members' moves before it takes them in.
    void noteMoves(Instance* i) {
        if (builtEpoch != epoch || !i->alive() || !keyChanged(i)) return;
        const Instance::GridCells was = i->cells_;
        storeKey(i);
        if (i->cells_ == was) return;
        for (ObjectIndex o = i->object_index; object_exists(o); o = object_get_parent(o))
            if (gridValid(o)) {
                gridErase(grids[o], i, was);
                gridInsert(grids[o], i);
            }
    }

    // Code outside every event (tests, tools) runs between passes: the next query
    // rebuilds. Inside an event the pointer may be written until the event ends.
    // Out of line: every event opens a scope, and these must not weigh on it.
    NA_NOINLINE void watch(Instance* i);

    // The outermost event ended: what its pointers wrote moves in the grids now.
    NA_NOINLINE void settleWatched();

    // Every mask that may have moved since the grids last saw it.
    void noteUnseenMoves();

    void noteCreated(Instance* i);

    // Rebuilt at the first query of each pass: between passes the runtime itself
    // moves everyone, and code outside every event may have written anything.
    CollisionGrid& gridFor(ObjectIndex obj);

    void invalidateGrids();

    bool useGrid(int target) const {
        return gridEnabled && target >= 0 && target < static_cast<int>(familyAlive.size()) &&
               object_exists(target) && familyAlive[target] >= kGridMinFamily;
    }

    // The first instance of the family (in creation order, so the lowest id) that
    // passes `hit`, among those whose mask may touch the box.
    template <class Hit>
    InstanceId firstInGrid(ObjectIndex obj, const BBox& area, Hit&& hit) {
        noteUnseenMoves();
        CollisionGrid& g = gridFor(obj);
        InstanceId best = noone;
        auto consider = [&](Instance* i) {
            if ((best == noone || i->id < best) && i->alive() && hit(*i)) best = i->id;
        };
        for (Instance* i : g.overflow) consider(i);
        // Clamped in reals first, so that no far or non-finite box reaches a cast.
        auto clampCell = [](double v, int n) {
            double c = std::floor((v + kGridMargin) / kCell);
            return c >= 0 ? (c < n ? static_cast<int>(c) : n - 1) : 0;
        };
        if (!(area.left <= area.right && area.top <= area.bottom)) return best;  // NaN
        int c0 = clampCell(area.left, g.cols), r0 = clampCell(area.top, g.rows);
        int c1 = clampCell(area.right, g.cols), r1 = clampCell(area.bottom, g.rows);
        if (area.right < -kGridMargin || area.bottom < -kGridMargin)
            c1 = -1;  // wholly before the grid
        if (area.left >= g.cols * kCell - kGridMargin || area.top >= g.rows * kCell - kGridMargin)
            c1 = -1;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (Instance* i : g.cells[static_cast<std::size_t>(r) * g.cols + c]) consider(i);
        return best;
    }

    // The first instance of the target (in creation order) that passes `hit`,
    // through the grid when the family is large. Checking builds ask the plain
    // scan as well: a difference means a mask moved where the grid could not
    // see it (a pointer kept past the event that took it).
    template <class Hit>
    InstanceId firstMatch(int target, const BBox& area, Hit&& hit) {
        auto scan = [&] {
            InstanceId found = noone;
            eachOf(target, [&](Instance& i) {
                if (found == noone && hit(i)) found = i.id;
            });
            return found;
        };
        if (!useGrid(target)) return scan();
        const InstanceId found = firstInGrid(target, area, hit);
#ifdef NA_CHECK_WIRING
        if (found != scan()) wiring_fault("the collision grid and the plain scan disagree");
#endif
        return found;
    }

    InstanceId create(double px, double py, int layerId, double depth, ObjectIndex obj);

    void destroy(Instance* p);

    // Frees the memory of instances destroyed during the step.
    void compact();

    const Layer* layerById(int id) const;

    void startRoom(int r);

    void changeRoom(int target);

    // The step counts, its edges clear, and a room asked for follows.
    void finishStep();

    void settleRoomChanges();

    // A press and a release inside one step count as a press held for that step:
    // the release is put off to the next step, so a tap fires and walks too.
    void applyInput();

    void clearEdges();

    // Every instance's alarms count down, whether or not its class has an Alarm event.
    void runAlarms();

    void runInputEvents();

    void runMotion();

    void runOutside();

    void runDraw();

    void reset();
};

// The one world; inline, so each query reaches it without a call.
inline World& world() {
    static World w;
    return w;
}

}  // namespace rt
