// The world: instances, their lifetimes, and the passes of one step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/world_state.h"

namespace rt {

int room = 0;
int room_width = 960;
int room_height = 512;
double room_speed = 60;
double mouse_x = 0, mouse_y = 0;

NullRenderer gNullRenderer;

// Enters the instance in the lists before its create event runs, so that code in create() can
// already find it by id or by object. Gives noone when object_make returns nothing.
InstanceId World::create(double px, double py, int layerId, double depth, ObjectIndex obj) {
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
    // owned alone holds the memory; the other lists keep raw pointers, which stay valid when this
    // vector grows, since only the unique_ptrs move.
    owned.push_back(std::move(inst));
    order.push_back(p);
    for (int e = 0; e < kEventKinds; ++e)
        if (p->events_ & (1u << e)) handlers[e].push_back(p);
    if (p->events_ & kDrawParts) drawers.push_back(p);
    byId.insert(p->id, p);
    // With object 5 a child of 2, the instance joins family[5] and family[2], so a query for 2
    // finds it too. The walk ends at the first index that is no object.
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

// Marks the instance dead at once but leaves it in the lists and in memory until compact(),
// because a pass may be walking them. A second call, even from inside cleanUp(), returns early
// since the mark is set first.
void World::destroy(Instance* p) {
    if (!p || !p->alive()) return;
    p->destroyed_ = true;
    anyDestroyed = true;
    byId.erase(p->id);
    // The counts drop now while family keeps the dead entry, so instance_number is right in
    // mid-step.
    for (ObjectIndex o = p->object_index; object_exists(o); o = object_get_parent(o))
        familyAlive[o] -= 1;
    SelfScope s(p);
    p->cleanUp();
}

void World::compact() {
    if (!anyDestroyed) return;
    anyDestroyed = false;
    invalidateGrids();  // they may hold instances about to be freed
    auto dead = [](Instance* i) { return !i->alive(); };
    order.erase(std::remove_if(order.begin(), order.end(), dead), order.end());
    for (auto& h : handlers) h.erase(std::remove_if(h.begin(), h.end(), dead), h.end());
    drawers.erase(std::remove_if(drawers.begin(), drawers.end(), dead), drawers.end());
    for (auto& f : family) f.erase(std::remove_if(f.begin(), f.end(), dead), f.end());
    // Must come last: the erasures above read alive() through raw pointers that would dangle had
    // the instances been freed.
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [](const std::unique_ptr<Instance>& i) { return !i->alive(); }),
                owned.end());
}

void World::finishStep() {
    steps += 1;
    clearEdges();
    if (pendingRoom >= 0 && !ended) {
        int target = pendingRoom;
        // Cleared before the change, so a request made while changing rooms is not wiped.
        pendingRoom = -1;
        changeRoom(target);
        settleRoomChanges();
    }
    compact();
}

void World::runAlarms() {
    // Makes grids built in an earlier pass invalid, as gridValid compares epochs.
    ++epoch;
    const std::size_t n = order.size();
    for (std::size_t k = 0; k < n; ++k) {
        Instance* i = order[k];
        if (!i->alarm.armed() || !i->alive()) continue;
        bool ran = false;
        for (int a = 0; a < kAlarmCount && i->alive(); ++a) {
            if (i->alarm[a] <= 0) continue;
            // An alarm at 2 drops to 1 now and fires next step. One set by a lower alarm's event
            // counts in the same pass: alarm 0 setting alarm 1 to 1 fires it at once.
            i->alarm[a] -= 1;
            if (i->alarm[a] <= 0) {
                // Idle before the event runs, so a new value the event gives this alarm is kept.
                i->alarm[a] = -1;
                if (!(i->events_ & kEvAlarm)) continue;
                SelfScope s(i);
                i->alarmEvent(a);
                ran = true;
            }
        }
        i->alarm.disarmIfIdle();
        if (ran) noteMoves(i);
    }
}

void World::runInputEvents() {
    for (int k = 0; anyKeyPressed && k < kKeys; ++k)
        if (pressed[k]) forEachEvent(kEvKeyPress, [k](Instance& i) { i.keyPress(k); });
    if (mPressed[mb_left]) {
        forEachEvent(kEvLeftPressed, [](Instance& i) {
            BBox b;
            if (!i.maskAt(i.x, i.y, b)) return;
            // Left and top edges count, right and bottom do not: of two masks meeting at x = 100,
            // a click at 100 hits the one that starts there.
            if (mouse_x >= b.left && mouse_x < b.right && mouse_y >= b.top && mouse_y < b.bottom)
                i.leftPressed();
        });
        forEachEvent(kEvGlobalLeftPressed, [](Instance& i) { i.globalLeftPressed(); });
    }
    if (mPressed[mb_middle])
        forEachEvent(kEvGlobalMiddlePressed, [](Instance& i) { i.globalMiddlePressed(); });
}

// With no event code running in the loop, order cannot grow under it, and moves need no noting
// since the next pass opens a new epoch.
void World::runMotion() {
    ++epoch;
    for (Instance* i : order) {
        if (!i->alive() || i->speed == 0) continue;
        // Sine and cosine are kept until the direction changes; a NaN direction never compares
        // equal, so it is worked out each time.
        if (!(i->direction == i->motionDir_)) {
            sin_cos_deg(i->direction, i->motionSin_, i->motionCos_);
            i->motionDir_ = i->direction;
        }
        // As lengthdir_x and lengthdir_y would give them.
        i->x += i->speed * i->motionCos_;
        // y grows downwards: speed 4 in direction 90 has sine 1 and takes 4 from y.
        i->y += 0.0 - i->speed * i->motionSin_;
    }
}

void World::runOutside() {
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

// Walks one sorted list twice, Draw first and Draw End second, so whatever a Draw End paints comes
// after all Draw paint and particles. room must be a valid index into rooms and views.
void World::runDraw() {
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
        // Draw code may have left another blend mode, which the background must neither use nor
        // lose.
        int saved = gpu_get_blendmode();
        gpu_set_blendmode(bm_normal);
        draw_sprite_ext(def.background, 0, 0, 0, 1, 1, 0, c_white, 1);
        gpu_set_blendmode(saved);
    }
    // Unseen, only what keeps anything takes part, in the same order.
    const bool seen = draw_takes_geometry();
    const std::uint16_t parts = seen ? kDrawParts : (kEvDrawKeep | kEvDrawEndKeep);
    drawList.clear();
    // Numbers break depth ties: instances count first and particle systems after, so at equal
    // depth particles paint over instances.
    long seq = 0;
    for (Instance* i : drawers)
        if (i->alive() && i->visible && (i->events_ & parts))
            drawList.push_back({i->depth, seq++, i, -1});
    for (int k = 0; k < particles_system_count(); ++k) {
        int sys = particles_system_at(k);
        drawList.push_back({part_system_get_depth(sys), seq++, nullptr, sys});
    }
    // Larger depth first; equal depth in creation order. A depth that is no
    // number has no order: then the stable sort keeps it where it was.
    if (std::any_of(drawList.begin(), drawList.end(),
                    [](const DrawItem& d) { return std::isnan(d.depth); }))
        std::stable_sort(drawList.begin(), drawList.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    else
        std::sort(drawList.begin(), drawList.end(), [](const DrawItem& a, const DrawItem& b) {
            // std::sort may reorder equals, hence the second key: (depth, order) pairs (0,0),
            // (100,1), (0,2) come out as orders 1, 0, 2.
            return a.depth > b.depth || (a.depth == b.depth && a.order < b.order);
        });
    const std::size_t n = drawList.size();
    ++epoch;
    // Instances created while drawing are not in the list and can first appear next step; the
    // alive() tests drop those destroyed by an earlier item.
    for (std::size_t k = 0; k < n; ++k) {
        DrawItem it = drawList[k];
        if (!it.inst) {
            particles_draw_system(it.system);
        } else if ((it.inst->events_ & (kEvDraw | kEvDrawKeep)) && it.inst->alive()) {
            // The paint follows its keep even when the keep destroyed the instance,
            // as a Draw that drew and then went; the memory lasts the step.
            SelfScope s(it.inst);
            if (it.inst->events_ & kEvDrawKeep) it.inst->drawKeep();
            if (seen && (it.inst->events_ & kEvDraw)) it.inst->drawPaint();
            noteMoves(it.inst);
        }
    }
    ++epoch;
    for (std::size_t k = 0; k < n; ++k) {
        DrawItem it = drawList[k];
        if (it.inst && (it.inst->events_ & (kEvDrawEnd | kEvDrawEndKeep)) && it.inst->alive()) {
            SelfScope s(it.inst);
            if (it.inst->events_ & kEvDrawEndKeep) it.inst->drawEndKeep();
            if (seen && (it.inst->events_ & kEvDrawEnd)) it.inst->drawEndPaint();
            noteMoves(it.inst);
        }
    }
    ++epoch;
    draw_end_frame();
}

void World::reset() {
    // Walks a copy, as cleanUp() may create instances and so grow order.
    for (Instance* i : std::vector<Instance*>(order))
        if (i->alive()) destroy(i);
    anyDestroyed = true;
    compact();
    // Whatever a cleanUp() created is still alive here and is freed without a cleanUp() of its
    // own.
    owned.clear();
    order.clear();
    for (auto& h : handlers) h.clear();
    drawers.clear();
    byId.clear();
    family.clear();
    familyAlive.clear();
    grids.clear();
    watched.clear();
    epoch = 0;
    // Must differ from epoch, which tells noteMoves that no grid is valid.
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

void Instance::drawPaint() const {
    draw_self();
}

bool Instance::hasMask() const {
    return sprite_get(mask_index >= 0 ? mask_index : sprite_index) != nullptr;
}

BBox Instance::bbox() const {
    return bboxAt(x, y);
}

BBox Instance::bboxAt(double px, double py) const {
    BBox b;
    return maskAt(px, py, b) ? b : BBox{px, py, px, py};
}

InstanceId instance_create_layer(double x, double y, int layerId, ObjectIndex obj) {
    return world().create(x, y, layerId, layer_get_depth(layerId), obj);
}
InstanceId instance_create_depth(double x, double y, double depth, ObjectIndex obj) {
    return world().create(x, y, -1, depth, obj);
}
void instance_destroy(InstanceId id) {
    // noone stands for self here; with no self, destroy() gets null and does nothing.
    if (id == noone) {
        world().destroy(world().current);
        return;
    }
    world().eachOf(id, [](Instance& i) { world().destroy(&i); });
}
void instance_destroy(Instance* inst) {
    world().destroy(inst);
}
bool instance_exists(int target) {
    return world().byTargetFirst(target) != nullptr;
}
int instance_number(ObjectIndex obj) {
    if (!object_exists(obj) || obj >= static_cast<int>(world().familyAlive.size())) return 0;
    return world().familyAlive[obj];
}
Instance* instance_find(ObjectIndex obj, int n) {
    if (!object_exists(obj) || obj >= static_cast<int>(world().family.size()) || n < 0)
        return nullptr;
    // Counts live instances only: with the second of three dead, n = 1 gives the third.
    for (Instance* i : world().family[obj])
        if (i->alive() && n-- == 0) {
            // The caller may move it through the pointer, so later queries in this event must
            // check it.
            world().watch(i);
            return i;
        }
    return nullptr;
}
Instance* instance_get(int target) {
    Instance* i = world().byTargetFirst(target);
    world().watch(i);
    return i;
}

InstanceId instance_nearest(double x, double y, ObjectIndex obj) {
    InstanceId best = noone;
    double bestD = 0;
    world().eachOf(obj, [&](Instance& i) {
        double d = (i.x - x) * (i.x - x) + (i.y - y) * (i.y - y);
        // Strict less keeps the older instance on a tie; squared distances order the same as true
        // ones.
        if (best == noone || d < bestD) {
            best = i.id;
            bestD = d;
        }
    });
    return best;
}

void with(int target, const std::function<void(Instance&)>& fn) {
    world().eachOf(target, [&](Instance& i) {
        SelfScope s(&i);
        fn(i);
        // Noted while it is still self; after the scope closes, a query would no longer look at it
        // unless it was watched.
        world().noteMoves(&i);
    });
}

void detail::note_moves(Instance* inst) {
    world().noteMoves(inst);
}

void script_execute(Script s) {
    if (s) s();
}

void event_perform_draw(Instance& inst) {
    SelfScope s(&inst);
    inst.drawKeep();
    if (draw_takes_geometry()) inst.drawPaint();
    world().noteMoves(&inst);
}

Instance* self() {
    return world().current;
}
// The enclosing self is watched: a `with` body or a script may still write it.
SelfScope::SelfScope(Instance* inst) {
    World& w = world();
    previous_ = w.current;
    if (previous_) w.watch(previous_);
    w.current = inst;
}
SelfScope::~SelfScope() {
    World& w = world();
    w.current = previous_;
    if (!previous_ && !w.watched.empty()) w.settleWatched();
}

// Hands out the list itself, so it can hold dead instances until compact(), and creating instances
// may grow or move it. Callers test alive() themselves.
const std::vector<Instance*>& instances_of(ObjectIndex obj) {
    static const std::vector<Instance*> none;
    World& w = world();
    return object_exists(obj) && obj < static_cast<int>(w.family.size()) ? w.family[obj] : none;
}

std::vector<Instance*> instances_all() {
    std::vector<Instance*> out;
    for (Instance* i : world().order)
        if (i->alive()) {
            world().watch(i);
            out.push_back(i);
        }
    return out;
}

void world_reset() {
    world().reset();
}
void world_set_renderer(Renderer* r) {
    world().renderer = r ? r : &gNullRenderer;
}
Renderer* world_renderer() {
    return world().renderer;
}
void world_set_window(PlatformWindow* w) {
    world().window = w;
}
long world_step_count() {
    return world().steps;
}

void world_start(int firstRoom) {
    World& w = world();
    if (!room_exists(firstRoom)) return;
    w.started = true;
    w.startRoom(firstRoom);
    w.settleRoomChanges();
    w.compact();
}

void world_set_paused(bool paused) {
    if (world().paused == paused) return;
    world().paused = paused;
    audio_set_paused(paused);
}
bool world_paused() {
    return world().paused;
}
void world_set_option_handler(void (*handler)(int option, double value)) {
    world().optionHandler = handler;
}
void world_set_pause_script(Script s) {
    world().pauseScript = s;
}

// The order of passes matters: Step can set the speed and direction that runMotion applies in the
// same step, and End Step sees the moved positions before they are drawn.
void world_step() {
    World& w = world();
    if (!w.started || w.ended) return;
    w.applyInput();
    if (w.paused) {
        if (w.pauseScript) w.pauseScript();
        // A paused step still ends in full: it counts, input edges clear and a requested room
        // change happens.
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
