// Rooms, their views and cameras, layers, and going from one room to the next.
#include <string>
#include <string_view>

#include "runtime/world_state.h"

namespace rt {

const Layer* World::layerById(int id) const {
    for (const Layer& l : layers)
        if (l.id == id) return &l;
    return nullptr;
}

// r is not checked here. The size and layers are set before the placed instances are created,
// because layer_get_id() searches the live layer list and Create code may read the room's size.
void World::startRoom(int r) {
    ++epoch;
    room = r;
    const RoomDef& def = rooms[r];
    room_width = def.width;
    room_height = def.height;
    room_speed = def.speed;
    layers.clear();
    // Ids keep counting up across rooms, so an id held from an earlier room does not match a new
    // layer.
    for (const LayerDef& l : def.layers) layers.push_back({nextLayerId++, l.name, l.depth});
    // Persistent instances keep their depth; the old room's layer ids mean nothing
    // here, and their cells are counted on the new room's grid.
    for (Instance* i : order)
        if (i->alive()) {
            i->layer = -1;
            storeKey(i);
        }
    for (const PlacedInstance& pi : def.instances) {
        // A layer name the room lacks gives -1, and then depth 0.
        int layerId = layer_get_id(pi.layer);
        double depth = layer_get_depth(layerId);
        InstanceId id = create(pi.x, pi.y, layerId, depth, pi.object);
        Instance* p = byTargetFirst(id);
        if (p && pi.creationCode) {
            // Creation code runs with the new instance as self, and noteMoves() then passes on
            // what it moved.
            SelfScope s(p);
            pi.creationCode(*p);
            noteMoves(p);
        }
    }
}

// Room End events run while the old room's instances still exist; then all but the persistent ones
// are destroyed and the new room starts.
void World::changeRoom(int target) {
    world_set_paused(false);
    forEachEvent(kEvRoomEnd, [](Instance& i) { i.roomEnd(); });
    // Walks a copy, so the loop holds even if destroying changes the list.
    for (Instance* i : std::vector<Instance*>(order))
        if (i->alive() && !i->persistent) destroy(i);
    compact();
    startRoom(target);
}

// Two rooms that keep asking for each other stop after 16 changes, with the last request left
// pending.
void World::settleRoomChanges() {
    // A room asked for while a room starts (the setup room does) follows at once.
    for (int guard = 0; pendingRoom >= 0 && !ended && guard < 16; ++guard) {
        int target = pendingRoom;
        // Cleared before the change, so a room_goto() made during it is kept for the next pass.
        pendingRoom = -1;
        changeRoom(target);
    }
}

// views grows with rooms, so one index serves both.
int room_add(RoomDef def) {
    world().rooms.push_back(std::move(def));
    world().views.emplace_back();
    return static_cast<int>(world().rooms.size() - 1);
}
int room_count() {
    return static_cast<int>(world().rooms.size());
}
const RoomDef* room_get(int r) {
    return room_exists(r) ? &world().rooms[r] : nullptr;
}
int room_find(std::string_view name) {
    for (int i = 0; i < room_count(); ++i)
        if (world().rooms[i].name == name) return i;
    return -1;
}
int room_last() {
    return room_count() - 1;
}
bool room_exists(int r) {
    return r >= 0 && r < room_count();
}
std::string room_get_name(int r) {
    return room_exists(r) ? world().rooms[r].name : std::string();
}

// Only records the request: a later valid one replaces it, and an unknown room leaves it standing.
// From the last room, room_goto_next() thus does nothing.
void room_goto(int r) {
    if (room_exists(r)) world().pendingRoom = r;
}
void room_goto_next() {
    room_goto(room + 1);
}
void room_restart() {
    room_goto(room);
}
void game_end() {
    world().ended = true;
}
bool game_ended() {
    return world().ended;
}

void room_set_view_enabled(int r, bool enabled) {
    if (room_exists(r)) world().views[r][0].enabled = enabled;
}
void room_set_viewport(int r, int view, bool visible, double x, double y, double w, double h) {
    if (!room_exists(r) || view < 0 || view >= kViews) return;
    View& v = world().views[r][view];
    v.visible = visible;
    v.portX = x;
    v.portY = y;
    v.portW = w;
    v.portH = h;
}
void room_set_camera(int r, int view, int camera) {
    if (!room_exists(r) || view < 0 || view >= kViews) return;
    world().views[r][view].camera = camera;
}
int camera_create_view(double x, double y, double w, double h, double, int, double, double, double,
                       double) {
    world().cameras.push_back({x, y, w, h});
    return static_cast<int>(world().cameras.size() - 1);
}

void view_current_rect(double& x, double& y, double& w, double& h) {
    World& w0 = world();
    // The whole room is filled in first, so a missing room, a disabled view or a bad camera index
    // falls back to it.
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

// With a 480x256 camera at (100, 50) and a 960x512 port at (0, 0), canvas (480, 256) becomes (100
// + 480 * 0.5, 50 + 256 * 0.5) = (340, 178). With the view off the scale is 1; a port size of 0
// also gives 1 instead of a division by zero.
void world_canvas_to_room(double cx, double cy, double& rx, double& ry) {
    double x, y, w, h;
    view_current_rect(x, y, w, h);
    const View* v = room_exists(room) ? &world().views[room][0] : nullptr;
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
    for (const Layer& l : world().layers)
        if (l.name == name) return l.id;
    return -1;
}
double layer_get_depth(int layerId) {
    const Layer* l = world().layerById(layerId);
    return l ? l->depth : 0;
}

}  // namespace rt
