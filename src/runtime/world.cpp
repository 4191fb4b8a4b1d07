// The world: rooms, instances and the order of one step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/compiler.h"
#include "runtime/draw.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"

namespace rt {

int room = 0;
int room_width = 960;
int room_height = 512;
double room_speed = 60;
double mouse_x = 0, mouse_y = 0;

namespace {
constexpr int kViews = 8;
constexpr int kKeys = 256;
constexpr int kButtons = 4;
constexpr int kAllTarget = -3;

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
constexpr double kCell = 64;
constexpr double kGridMargin = 256;     // room for instances just outside the room
constexpr int kGridMinFamily = 32;      // smaller families are scanned
constexpr int kMaxCellsPerInstance = 64;

struct CollisionGrid {
    long epoch = -1;
    int cols = 0, rows = 0;
    std::vector<std::vector<Instance*>> cells;
    std::vector<Instance*> overflow;  // too large for the grid, or beyond it
};

NullRenderer gNullRenderer;

// Live instance ids to instances: open addressing with linear probing, so a
// lookup is usually one cache line even with thousands alive (the draw order
// looks every drawn instance up by id, every frame).
class IdTable {
public:
    Instance* find(InstanceId id) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = home(id);; i = (i + 1) & mask_) {
            if (slots_[i].id == id) return slots_[i].inst;
            if (slots_[i].id == kEmpty) return nullptr;
        }
    }
    void insert(InstanceId id, Instance* p) {
        if ((count_ + 1) * 10 > slots_.size() * 7) rehash(slots_.empty() ? 64 : slots_.size() * 2);
        place(id, p);
        ++count_;
    }
    void erase(InstanceId id) {
        if (slots_.empty()) return;
        std::size_t i = home(id);
        while (slots_[i].id != id) {
            if (slots_[i].id == kEmpty) return;
            i = (i + 1) & mask_;
        }
        // Backward shift: pull later entries of the probe run into the hole.
        for (std::size_t j = (i + 1) & mask_; slots_[j].id != kEmpty; j = (j + 1) & mask_) {
            if (((j - home(slots_[j].id)) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot{};
        --count_;
    }
    void clear() {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

private:
    struct Slot {
        InstanceId id = kEmpty;
        Instance* inst = nullptr;
    };
    static constexpr InstanceId kEmpty = 0;  // ids start at kFirstInstanceId

    std::size_t home(InstanceId id) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) *
                                         0x9E3779B97F4A7C15ull) >> shift_);
    }
    void place(InstanceId id, Instance* p) {
        std::size_t i = home(id);
        while (slots_[i].id != kEmpty) i = (i + 1) & mask_;
        slots_[i] = Slot{id, p};
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        for (const Slot& s : old)
            if (s.id != kEmpty) place(s.id, s.inst);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, count_ = 0;
    int shift_ = 64;
};
}  // namespace

class World {
public:
    std::vector<RoomDef> rooms;
    std::vector<std::array<View, kViews>> views;
    std::vector<Camera> cameras;
    std::vector<Layer> layers;
    int nextLayerId = 1;

    std::vector<std::unique_ptr<Instance>> owned;
    std::vector<Instance*> order;  // creation order; dead ones stay until the step ends
    IdTable byId;
    std::vector<std::vector<Instance*>> family;  // per object: its instances and its children's
    std::vector<int> familyAlive;
    InstanceId nextId = kFirstInstanceId;
    bool anyDestroyed = false;

    int pendingRoom = -1;
    bool paused = false;
    Script pauseScript = nullptr;
    bool ended = false;
    bool started = false;
    long steps = 0;

    bool held[kKeys] = {}, pressed[kKeys] = {}, released[kKeys] = {};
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
        const std::size_t n = order.size();
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = order[k];
            if (!(i->events_ & event) || !i->alive()) continue;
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
    void gridSize(int& cols, int& rows) {
        if (room_width != sizedW || room_height != sizedH) {
            sizedW = room_width;
            sizedH = room_height;
            sizedCols = static_cast<int>(std::ceil((room_width + 2 * kGridMargin) / kCell));
            sizedRows = static_cast<int>(std::ceil((room_height + 2 * kGridMargin) / kCell));
        }
        cols = sizedCols;
        rows = sizedRows;
    }

    // The cells box b covers, or false when it belongs in the overflow list.
    bool cellsOf(const BBox& b, int& c0, int& r0, int& c1, int& r1) {
        int cols, rows;
        gridSize(cols, rows);
        c0 = r0 = 0;
        c1 = r1 = -1;
        // Far away, or not a number at all: the overflow list, before any cast.
        if (!(b.left >= -kGridMargin && b.top >= -kGridMargin && b.right < cols * kCell - kGridMargin &&
              b.bottom < rows * kCell - kGridMargin))
            return false;
        c0 = cellOf(b.left);
        r0 = cellOf(b.top);
        c1 = cellOf(b.right);
        r1 = cellOf(b.bottom);
        return c1 < cols && r1 < rows && (c1 - c0 + 1) * (r1 - r0 + 1) <= kMaxCellsPerInstance;
    }

    // Records where the grids hold the instance now; the grids themselves are updated by the caller.
    void storeKey(Instance* i) {
        i->keyX_ = i->x;
        i->keyY_ = i->y;
        i->keyXs_ = i->image_xscale;
        i->keyYs_ = i->image_yscale;
        i->keySprite_ = i->sprite_index;
        i->keyMask_ = i->mask_index;
        Instance::GridCells& at = i->cells_;
        BBox b;
        at.inGrid = i->maskAt(i->x, i->y, b);
        if (!at.inGrid) b = {i->x, i->y, i->x, i->y};
        at.overflow = !cellsOf(b, at.c0, at.r0, at.c1, at.r1);
    }

    bool gridValid(ObjectIndex o) const {
        return o < static_cast<int>(grids.size()) && grids[o].epoch == epoch;
    }

    static void gridInsert(CollisionGrid& g, Instance* i) {
        const Instance::GridCells& at = i->cells_;
        if (!at.inGrid) return;
        if (at.overflow) {
            g.overflow.push_back(i);
            return;
        }
        for (int r = at.r0; r <= at.r1; ++r)
            for (int c = at.c0; c <= at.c1; ++c)
                g.cells[static_cast<std::size_t>(r) * g.cols + c].push_back(i);
    }

    static void eraseFrom(std::vector<Instance*>& v, Instance* i) {
        for (std::size_t k = 0; k < v.size(); ++k)
            if (v[k] == i) {
                v[k] = v.back();
                v.pop_back();
                return;
            }
    }

    static void gridErase(CollisionGrid& g, Instance* i, const Instance::GridCells& at) {
        if (!at.inGrid) return;
        if (at.overflow) {
            eraseFrom(g.overflow, i);
            return;
        }
        for (int r = at.r0; r <= at.r1; ++r)
            for (int c = at.c0; c <= at.c1; ++c)
                eraseFrom(g.cells[static_cast<std::size_t>(r) * g.cols + c], i);
    }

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
    NA_NOINLINE void watch(Instance* i) {
        if (!i || i->watched_) return;
        if (!current) {
            ++epoch;
            return;
        }
        i->watched_ = true;
        watched.push_back(i);
    }

    // The outermost event ended: what its pointers wrote moves in the grids now.
    NA_NOINLINE void settleWatched() {
        for (Instance* i : watched) {
            noteMoves(i);
            i->watched_ = false;
        }
        watched.clear();
    }

    // Every mask that may have moved since the grids last saw it.
    void noteUnseenMoves() {
        if (current) noteMoves(current);
        for (Instance* i : watched) noteMoves(i);
    }

    void noteCreated(Instance* i) {
        storeKey(i);
        for (ObjectIndex o = i->object_index; object_exists(o); o = object_get_parent(o))
            if (gridValid(o)) gridInsert(grids[o], i);
    }

    // Rebuilt at the first query of each pass: between passes the runtime itself
    // moves everyone, and code outside every event may have written anything.
    CollisionGrid& gridFor(ObjectIndex obj) {
        if (static_cast<int>(grids.size()) <= obj) grids.resize(obj + 1);
        if (grids[obj].epoch == epoch) return grids[obj];
        builtEpoch = epoch;
        // Members that moved unseen move first in the other grids that hold them,
        // which leaves every member's cells up to date.
        for (Instance* i : family[obj])
            if (i->alive()) noteMoves(i);
        CollisionGrid& g = grids[obj];
        g.epoch = epoch;
        gridSize(g.cols, g.rows);
        g.cells.resize(static_cast<std::size_t>(g.cols) * g.rows);
        for (auto& c : g.cells) c.clear();
        g.overflow.clear();
        for (Instance* i : family[obj])
            if (i->alive()) gridInsert(g, i);
        return g;
    }

    void invalidateGrids() {
        for (CollisionGrid& g : grids) g.epoch = -1;
        builtEpoch = -1;
    }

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
        if (area.right < -kGridMargin || area.bottom < -kGridMargin) c1 = -1;  // wholly before the grid
        if (area.left >= g.cols * kCell - kGridMargin || area.top >= g.rows * kCell - kGridMargin) c1 = -1;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (Instance* i : g.cells[static_cast<std::size_t>(r) * g.cols + c]) consider(i);
        return best;
    }

    InstanceId create(double px, double py, int layerId, double depth, ObjectIndex obj) {
        std::unique_ptr<Instance> inst = object_make(obj);
        if (!inst) return noone;
        Instance* p = inst.get();
        p->id = nextId++;
        p->object_index = obj;
        p->x = p->xstart = px;
        p->y = p->ystart = py;
        p->layer = layerId;
        p->depth = depth;
        p->sprite_index = object_get_sprite(obj);
        p->events_ = object_get_events(obj);
        owned.push_back(std::move(inst));
        order.push_back(p);
        byId.insert(p->id, p);
        for (ObjectIndex o = obj; object_exists(o); o = object_get_parent(o)) {
            ensureFamily(o);
            family[o].push_back(p);
            familyAlive[o] += 1;
        }
        SelfScope s(p);
        p->create();
        noteCreated(p);
        return p->id;
    }

    void destroy(Instance* p) {
        if (!p || !p->alive()) return;
        p->destroyed_ = true;
        anyDestroyed = true;
        byId.erase(p->id);
        for (ObjectIndex o = p->object_index; object_exists(o); o = object_get_parent(o))
            familyAlive[o] -= 1;
        SelfScope s(p);
        p->cleanUp();
    }

    // Frees the memory of instances destroyed during the step.
    void compact() {
        if (!anyDestroyed) return;
        anyDestroyed = false;
        invalidateGrids();  // they may hold instances about to be freed
        auto dead = [](Instance* i) { return !i->alive(); };
        order.erase(std::remove_if(order.begin(), order.end(), dead), order.end());
        for (auto& f : family) f.erase(std::remove_if(f.begin(), f.end(), dead), f.end());
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [](const std::unique_ptr<Instance>& i) { return !i->alive(); }),
                    owned.end());
    }

    const Layer* layerById(int id) const {
        for (const Layer& l : layers)
            if (l.id == id) return &l;
        return nullptr;
    }

    void startRoom(int r) {
        ++epoch;
        room = r;
        const RoomDef& def = rooms[r];
        room_width = def.width;
        room_height = def.height;
        room_speed = def.speed;
        layers.clear();
        for (const LayerDef& l : def.layers) layers.push_back({nextLayerId++, l.name, l.depth});
        // Persistent instances keep their depth; the old room's layer ids mean nothing
        // here, and their cells are counted on the new room's grid.
        for (Instance* i : order)
            if (i->alive()) {
                i->layer = -1;
                storeKey(i);
            }
        for (const PlacedInstance& pi : def.instances) {
            int layerId = layer_get_id(pi.layer);
            double depth = layer_get_depth(layerId);
            InstanceId id = create(pi.x, pi.y, layerId, depth, pi.object);
            Instance* p = byTargetFirst(id);
            if (p && pi.creationCode) {
                SelfScope s(p);
                pi.creationCode(*p);
                noteMoves(p);
            }
        }
    }

    void changeRoom(int target) {
        world_set_paused(false);
        forEachEvent(kEvRoomEnd, [](Instance& i) { i.roomEnd(); });
        for (Instance* i : std::vector<Instance*>(order))
            if (i->alive() && !i->persistent) destroy(i);
        compact();
        startRoom(target);
    }

    // The step counts, its edges clear, and a room asked for follows.
    void finishStep() {
        steps += 1;
        clearEdges();
        if (pendingRoom >= 0 && !ended) {
            int target = pendingRoom;
            pendingRoom = -1;
            changeRoom(target);
            settleRoomChanges();
        }
        compact();
    }

    void settleRoomChanges() {
        // A room asked for while a room starts (the setup room does) follows at once.
        for (int guard = 0; pendingRoom >= 0 && !ended && guard < 16; ++guard) {
            int target = pendingRoom;
            pendingRoom = -1;
            changeRoom(target);
        }
    }

    // A press and a release inside one step count as a press held for that step:
    // the release is put off to the next step, so a tap fires and walks too.
    void applyInput() {
        std::vector<InputEvent> events;
        events.swap(lateReleases);
        events.insert(events.end(), queued.begin(), queued.end());
        queued.clear();
        for (const InputEvent& e : events) {
            const bool key = e.kind == InputEvent::Kind::Key;
            if (e.kind == InputEvent::Kind::Mouse) {
                mouse_x = e.x;
                mouse_y = e.y;
                continue;
            }
            if (e.code < (key ? 0 : 1) || e.code >= (key ? kKeys : kButtons)) continue;
            bool& h = key ? held[e.code] : mHeld[e.code];
            bool& p = key ? pressed[e.code] : mPressed[e.code];
            bool& r = key ? released[e.code] : mReleased[e.code];
            if (e.down) {
                // Down again before a put-off release: it is still held.
                std::erase_if(lateReleases, [&](const InputEvent& l) {
                    return l.kind == e.kind && l.code == e.code;
                });
                if (!h) p = true;
                h = true;
            } else if (p && h) {
                lateReleases.push_back(e);
            } else {
                if (h) r = true;
                h = false;
            }
        }
    }

    void clearEdges() {
        std::fill(std::begin(pressed), std::end(pressed), false);
        std::fill(std::begin(released), std::end(released), false);
        std::fill(std::begin(mPressed), std::end(mPressed), false);
        std::fill(std::begin(mReleased), std::end(mReleased), false);
    }

    // Every instance's alarms count down, whether or not its class has an Alarm event.
    void runAlarms() {
        ++epoch;
        const std::size_t n = order.size();
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = order[k];
            // Most instances have no alarm set: one pass over the twelve, without branches.
            bool set = false;
            for (double a : i->alarm) set |= a > 0;
            if (!set || !i->alive()) continue;
            bool ran = false;
            for (int a = 0; a < kAlarmCount && i->alive(); ++a) {
                if (i->alarm[a] <= 0) continue;
                i->alarm[a] -= 1;
                if (i->alarm[a] <= 0) {
                    i->alarm[a] = -1;
                    if (!(i->events_ & kEvAlarm)) continue;
                    SelfScope s(i);
                    i->alarmEvent(a);
                    ran = true;
                }
            }
            if (ran) noteMoves(i);
        }
    }

    void runInputEvents() {
        for (int k = 0; k < kKeys; ++k)
            if (pressed[k]) forEachEvent(kEvKeyPress, [k](Instance& i) { i.keyPress(k); });
        if (mPressed[mb_left]) {
            forEachEvent(kEvLeftPressed, [](Instance& i) {
                BBox b;
                if (!i.maskAt(i.x, i.y, b)) return;
                if (mouse_x >= b.left && mouse_x < b.right && mouse_y >= b.top &&
                    mouse_y < b.bottom)
                    i.leftPressed();
            });
            forEachEvent(kEvGlobalLeftPressed, [](Instance& i) { i.globalLeftPressed(); });
        }
        if (mPressed[mb_middle])
            forEachEvent(kEvGlobalMiddlePressed, [](Instance& i) { i.globalMiddlePressed(); });
    }

    void runMotion() {
        ++epoch;
        for (Instance* i : order) {
            if (!i->alive() || i->speed == 0) continue;
            if (!(i->direction == i->motionDir_)) {
                sin_cos_deg(i->direction, i->motionSin_, i->motionCos_);
                i->motionDir_ = i->direction;
            }
            // As lengthdir_x and lengthdir_y would give them.
            i->x += i->speed * i->motionCos_;
            i->y += 0.0 - i->speed * i->motionSin_;
        }
    }

    void runOutside() {
        forEachEvent(kEvOutsideRoom, [](Instance& i) {
            bool outside;
            if (BBox b; i.maskAt(i.x, i.y, b)) {
                outside = b.right < 0 || b.bottom < 0 || b.left > room_width || b.top > room_height;
            } else {
                outside = i.x < 0 || i.y < 0 || i.x > room_width || i.y > room_height;
            }
            // Raised once as the instance leaves, not every step it stays out.
            if (outside && !i.wasOutside_) {
                i.wasOutside_ = true;
                i.outsideRoom();
            } else if (!outside) {
                i.wasOutside_ = false;
            }
        });
    }

    void runDraw() {
        const RoomDef& def = rooms[room];
        draw_begin_frame(def.backgroundColour);
        double cx, cy, cw, ch;
        view_current_rect(cx, cy, cw, ch);
        const View& v = views[room][0];
        if (v.enabled)
            draw_set_view(cx, cy, cw, ch, v.portX, v.portY, v.portW, v.portH);
        else
            draw_set_view(0, 0, def.width, def.height, 0, 0, def.width, def.height);
        if (def.background >= 0) {
            int saved = gpu_get_blendmode();
            gpu_set_blendmode(bm_normal);
            draw_sprite_ext(def.background, 0, 0, 0, 1, 1, 0, c_white, 1);
            gpu_set_blendmode(saved);
        }
        drawList.clear();
        long seq = 0;
        for (Instance* i : order)
            if ((i->events_ & (kEvDraw | kEvDrawEnd)) && i->alive() && i->visible)
                drawList.push_back({i->depth, seq++, i, -1});
        for (int k = 0; k < particles_system_count(); ++k) {
            int sys = particles_system_at(k);
            drawList.push_back({part_system_get_depth(sys), seq++, nullptr, sys});
        }
        // Larger depth first; equal depth in creation order.
        std::stable_sort(drawList.begin(), drawList.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        const std::size_t n = drawList.size();
        ++epoch;
        for (std::size_t k = 0; k < n; ++k) {
            DrawItem it = drawList[k];
            if (!it.inst) {
                particles_draw_system(it.system);
            } else if ((it.inst->events_ & kEvDraw) && it.inst->alive()) {
                SelfScope s(it.inst);
                it.inst->draw();
                noteMoves(it.inst);
            }
        }
        ++epoch;
        for (std::size_t k = 0; k < n; ++k) {
            DrawItem it = drawList[k];
            if (it.inst && (it.inst->events_ & kEvDrawEnd) && it.inst->alive()) {
                SelfScope s(it.inst);
                it.inst->drawEnd();
                noteMoves(it.inst);
            }
        }
        ++epoch;
        draw_end_frame();
    }

    void reset() {
        for (Instance* i : std::vector<Instance*>(order))
            if (i->alive()) destroy(i);
        anyDestroyed = true;
        compact();
        owned.clear();
        order.clear();
        byId.clear();
        family.clear();
        familyAlive.clear();
        grids.clear();
        watched.clear();
        epoch = 0;
        builtEpoch = -1;
        rooms.clear();
        views.clear();
        cameras.clear();
        layers.clear();
        nextLayerId = 1;
        nextId = kFirstInstanceId;
        pendingRoom = -1;
        paused = false;
        ended = false;
        started = false;
        steps = 0;
        std::fill(std::begin(held), std::end(held), false);
        lateReleases.clear();
        std::fill(std::begin(mHeld), std::end(mHeld), false);
        clearEdges();
        queued.clear();
        current = nullptr;
        mouse_x = mouse_y = 0;
        room = 0;
        ds_reset_all();
        particles_reset_all();
        audio_reset();
        draw_reset_state();
    }
};

namespace {
World& W() {
    static World w;
    return w;
}
}  // namespace


// ---- Instance -------------------------------------------------------------

void Instance::draw() { draw_self(); }

bool Instance::hasMask() const {
    return sprite_get(mask_index >= 0 ? mask_index : sprite_index) != nullptr;
}

BBox Instance::bbox() const { return bboxAt(x, y); }

BBox Instance::bboxAt(double px, double py) const {
    BBox b;
    return maskAt(px, py, b) ? b : BBox{px, py, px, py};
}

// ---- Rooms ------------------------------------------------------------------

int room_add(RoomDef def) {
    W().rooms.push_back(std::move(def));
    W().views.emplace_back();
    return static_cast<int>(W().rooms.size() - 1);
}
int room_count() { return static_cast<int>(W().rooms.size()); }
const RoomDef* room_get(int r) { return room_exists(r) ? &W().rooms[r] : nullptr; }
int room_find(std::string_view name) {
    for (int i = 0; i < room_count(); ++i)
        if (W().rooms[i].name == name) return i;
    return -1;
}
int room_last() { return room_count() - 1; }
bool room_exists(int r) { return r >= 0 && r < room_count(); }
std::string room_get_name(int r) { return room_exists(r) ? W().rooms[r].name : std::string(); }

void room_goto(int r) {
    if (room_exists(r)) W().pendingRoom = r;
}
void room_goto_next() { room_goto(room + 1); }
void room_restart() { room_goto(room); }
void game_end() { W().ended = true; }
bool game_ended() { return W().ended; }

void room_set_view_enabled(int r, bool enabled) {
    if (room_exists(r)) W().views[r][0].enabled = enabled;
}
void room_set_viewport(int r, int view, bool visible, double x, double y, double w, double h) {
    if (!room_exists(r) || view < 0 || view >= kViews) return;
    View& v = W().views[r][view];
    v.visible = visible;
    v.portX = x;
    v.portY = y;
    v.portW = w;
    v.portH = h;
}
void room_set_camera(int r, int view, int camera) {
    if (!room_exists(r) || view < 0 || view >= kViews) return;
    W().views[r][view].camera = camera;
}
int camera_create_view(double x, double y, double w, double h, double, int, double, double,
                       double, double) {
    W().cameras.push_back({x, y, w, h});
    return static_cast<int>(W().cameras.size() - 1);
}

void view_current_rect(double& x, double& y, double& w, double& h) {
    World& w0 = W();
    x = 0;
    y = 0;
    w = room_width;
    h = room_height;
    if (!room_exists(room)) return;
    const View& v = w0.views[room][0];
    if (v.enabled && v.camera >= 0 && v.camera < static_cast<int>(w0.cameras.size())) {
        const Camera& c = w0.cameras[v.camera];
        x = c.x;
        y = c.y;
        w = c.w;
        h = c.h;
    }
}

void world_canvas_to_room(double cx, double cy, double& rx, double& ry) {
    double x, y, w, h;
    view_current_rect(x, y, w, h);
    const View* v = room_exists(room) ? &W().views[room][0] : nullptr;
    double px = 0, py = 0, pw = w, ph = h;
    if (v && v->enabled) {
        px = v->portX;
        py = v->portY;
        pw = v->portW;
        ph = v->portH;
    }
    rx = x + (cx - px) * (pw > 0 ? w / pw : 1);
    ry = y + (cy - py) * (ph > 0 ? h / ph : 1);
}

int layer_get_id(std::string_view name) {
    for (const Layer& l : W().layers)
        if (l.name == name) return l.id;
    return -1;
}
double layer_get_depth(int layerId) {
    const Layer* l = W().layerById(layerId);
    return l ? l->depth : 0;
}

// ---- Instances ----------------------------------------------------------------

InstanceId instance_create_layer(double x, double y, int layerId, ObjectIndex obj) {
    return W().create(x, y, layerId, layer_get_depth(layerId), obj);
}
InstanceId instance_create_depth(double x, double y, double depth, ObjectIndex obj) {
    return W().create(x, y, -1, depth, obj);
}
void instance_destroy(InstanceId id) {
    if (id == noone) {
        W().destroy(W().current);
        return;
    }
    W().eachOf(id, [](Instance& i) { W().destroy(&i); });
}
void instance_destroy(Instance* inst) { W().destroy(inst); }
bool instance_exists(int target) { return W().byTargetFirst(target) != nullptr; }
int instance_number(ObjectIndex obj) {
    if (!object_exists(obj) || obj >= static_cast<int>(W().familyAlive.size())) return 0;
    return W().familyAlive[obj];
}
Instance* instance_find(ObjectIndex obj, int n) {
    if (!object_exists(obj) || obj >= static_cast<int>(W().family.size()) || n < 0) return nullptr;
    for (Instance* i : W().family[obj])
        if (i->alive() && n-- == 0) {
            W().watch(i);
            return i;
        }
    return nullptr;
}
Instance* instance_get(int target) {
    Instance* i = W().byTargetFirst(target);
    W().watch(i);
    return i;
}

InstanceId instance_nearest(double x, double y, ObjectIndex obj) {
    InstanceId best = noone;
    double bestD = 0;
    W().eachOf(obj, [&](Instance& i) {
        double d = (i.x - x) * (i.x - x) + (i.y - y) * (i.y - y);
        if (best == noone || d < bestD) {
            best = i.id;
            bestD = d;
        }
    });
    return best;
}

InstanceId instance_place(double x, double y, int target) {
    World& w = W();
    Instance* me = w.current;
    BBox a;
    if (!me || !me->maskAt(x, y, a)) return noone;
    auto hit = [&](Instance& i) {
        BBox b;
        if (&i == me || !i.maskAt(i.x, i.y, b)) return false;
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    if (w.useGrid(target)) return w.firstInGrid(target, a, hit);
    InstanceId found = noone;
    w.eachOf(target, [&](Instance& i) {
        if (found == noone && hit(i)) found = i.id;
    });
    return found;
}
bool place_meeting(double x, double y, int target) { return instance_place(x, y, target) != noone; }

InstanceId instance_position(double x, double y, int target) {
    World& w = W();
    auto hit = [&](Instance& i) {
        BBox b;
        if (!i.maskAt(i.x, i.y, b)) return false;
        return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
    };
    if (w.useGrid(target)) return w.firstInGrid(target, BBox{x, y, x, y}, hit);
    InstanceId found = noone;
    w.eachOf(target, [&](Instance& i) {
        if (found == noone && hit(i)) found = i.id;
    });
    return found;
}

void collision_set_grid_enabled(bool on) { W().gridEnabled = on; }

void with(int target, const std::function<void(Instance&)>& fn) {
    W().eachOf(target, [&](Instance& i) {
        SelfScope s(&i);
        fn(i);
        W().noteMoves(&i);
    });
}

void with_instance(Instance* inst, const std::function<void(Instance&)>& fn) {
    if (!inst || !inst->alive()) return;
    SelfScope s(inst);
    fn(*inst);
    W().noteMoves(inst);
}

void script_execute(Script s) {
    if (s) s();
}

void event_perform_draw(Instance& inst) {
    SelfScope s(&inst);
    inst.draw();
    W().noteMoves(&inst);
}

Instance* self() { return W().current; }
// The enclosing self is watched: a `with` body or a script may still write it.
SelfScope::SelfScope(Instance* inst) {
    World& w = W();
    previous_ = w.current;
    if (previous_) w.watch(previous_);
    w.current = inst;
}
SelfScope::~SelfScope() {
    World& w = W();
    w.current = previous_;
    if (!previous_ && !w.watched.empty()) w.settleWatched();
}

const std::vector<Instance*>& instances_of(ObjectIndex obj) {
    static const std::vector<Instance*> none;
    World& w = W();
    return object_exists(obj) && obj < static_cast<int>(w.family.size()) ? w.family[obj] : none;
}

std::vector<Instance*> instances_all() {
    std::vector<Instance*> out;
    for (Instance* i : W().order)
        if (i->alive()) {
            W().watch(i);
            out.push_back(i);
        }
    return out;
}

// ---- Window -------------------------------------------------------------------

void window_set_fullscreen(bool full) {
    W().fullscreen = full;
    if (W().window) W().window->setFullscreen(full);
}
bool window_get_fullscreen() { return W().window ? W().window->fullscreen() : W().fullscreen; }
void window_set_cursor(int cursor) {
    W().cursor = cursor;
    if (W().window) W().window->setCursorVisible(cursor >= 0);
}
int window_get_cursor() { return W().cursor; }

// ---- Input ----------------------------------------------------------------------

bool keyboard_check(int key) { return key >= 0 && key < kKeys && W().held[key]; }
bool keyboard_check_pressed(int key) { return key >= 0 && key < kKeys && W().pressed[key]; }
bool keyboard_check_released(int key) { return key >= 0 && key < kKeys && W().released[key]; }
bool mouse_check_button(int b) { return b >= 1 && b < kButtons && W().mHeld[b]; }
bool mouse_check_button_pressed(int b) { return b >= 1 && b < kButtons && W().mPressed[b]; }
bool mouse_check_button_released(int b) { return b >= 1 && b < kButtons && W().mReleased[b]; }
void mouse_clear(int b) {
    // Until the button goes down again, it reads as up.
    if (b < 1 || b >= kButtons) return;
    W().mHeld[b] = W().mPressed[b] = W().mReleased[b] = false;
}

// ---- Driving ----------------------------------------------------------------------

void world_reset() { W().reset(); }
void world_set_renderer(Renderer* r) { W().renderer = r ? r : &gNullRenderer; }
Renderer* world_renderer() { return W().renderer; }
void world_set_window(PlatformWindow* w) { W().window = w; }
void world_input(const InputEvent& e) { W().queued.push_back(e); }
long world_step_count() { return W().steps; }

void world_start(int firstRoom) {
    World& w = W();
    if (!room_exists(firstRoom)) return;
    w.started = true;
    w.startRoom(firstRoom);
    w.settleRoomChanges();
    w.compact();
}

void world_set_paused(bool paused) {
    if (W().paused == paused) return;
    W().paused = paused;
    audio_set_paused(paused);
}
bool world_paused() { return W().paused; }
void world_set_pause_script(Script s) { W().pauseScript = s; }

void world_step() {
    World& w = W();
    if (!w.started || w.ended) return;
    w.applyInput();
    if (w.paused) {
        if (w.pauseScript) w.pauseScript();
        w.finishStep();
        return;
    }
    w.forEachEvent(kEvBeginStep, [](Instance& i) { i.beginStep(); });
    w.runAlarms();
    w.runInputEvents();
    w.forEachEvent(kEvStep, [](Instance& i) { i.step(); });
    w.runMotion();
    w.runOutside();
    w.forEachEvent(kEvEndStep, [](Instance& i) { i.endStep(); });
    particles_update_all();
    w.runDraw();
    audio_step();
    w.finishStep();
}

}  // namespace rt
