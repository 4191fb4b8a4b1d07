#pragma once
// The runtime's operations, named as the game calls them. They act on the one
// world of the running game. Invalid ids, objects, rooms and layers never crash.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/values.h"

namespace rt {

// ---- Rooms ---------------------------------------------------------------

struct LayerDef {
    std::string name;
    double depth = 0;
};

struct PlacedInstance {
    ObjectIndex object = noone;
    double x = 0, y = 0;
    std::string layer;
    std::function<void(Instance&)> creationCode;  // runs after the instance's Create
};

struct RoomDef {
    std::string name;
    int width = 960, height = 512;
    double speed = 60;       // steps per second
    int background = noone;  // sprite drawn behind everything, at (0, 0)
    Color backgroundColour = 0;
    std::vector<LayerDef> layers;
    std::vector<PlacedInstance> instances;
};

struct View {
    bool enabled = false, visible = false;
    double portX = 0, portY = 0, portW = 960, portH = 512;
    int camera = -1;
};

int room_add(RoomDef def);  // rooms get indices in the order they are added
int room_count();
const RoomDef* room_get(int room);
int room_find(std::string_view name);  // -1 if unknown

extern int room;        // current room index
extern int room_width;  // current room size
extern int room_height;
extern double room_speed;
int room_last();
bool room_exists(int r);
void room_goto(int r);
void room_goto_next();
void room_restart();
void game_end();
bool game_ended();
std::string room_get_name(int r);

void room_set_view_enabled(int r, bool enabled);
void room_set_viewport(int r, int view, bool visible, double x, double y, double w, double h);
void room_set_camera(int r, int view, int camera);
int camera_create_view(double x, double y, double w, double h, double angle = 0, int follow = -1,
                       double hspd = -1, double vspd = -1, double hbor = 0, double vbor = 0);
// The camera rectangle of the current room's view 0, or the whole room when views are off.
void view_current_rect(double& x, double& y, double& w, double& h);

int layer_get_id(std::string_view name);  // -1 when the room has no such layer
double layer_get_depth(int layer);

// ---- Instances -----------------------------------------------------------

InstanceId instance_create_layer(double x, double y, int layer, ObjectIndex obj);
InstanceId instance_create_depth(double x, double y, double depth, ObjectIndex obj);
void instance_destroy(InstanceId id = noone);  // noone: self
void instance_destroy(Instance* inst);
// A target is an instance id or an object index (its instances and its children's).
bool instance_exists(int target);
int instance_number(ObjectIndex obj);
// A pointer from these is for the event that took it: collision queries see what
// is written through it at once. Across events, keep the id.
Instance* instance_find(ObjectIndex obj, int n = 0);  // n-th in creation order
Instance* instance_get(int target);  // the instance, or the object's first instance
InstanceId instance_nearest(double x, double y, ObjectIndex obj);
InstanceId instance_place(double x, double y, int target);  // self's mask moved to (x, y)
bool place_meeting(double x, double y, int target);
InstanceId instance_position(double x, double y, int target);
// Large families are searched through a uniform grid; the answers are those of a
// plain scan. Off: every query scans (tests compare the two).
void collision_set_grid_enabled(bool on);

// Runs `fn` for each live instance of the target, with it as self. Instances
// created during the loop are not visited.
void with(int target, const std::function<void(Instance&)>& fn);
void script_execute(Script s);  // runs s with the current self; nullptr does nothing
void event_perform_draw(Instance& inst);

Instance* self();                          // the instance whose event or `with` body is running
void self_mismatch(ObjectIndex expected);  // reports a wiring fault
// RAII: makes `inst` the self while in scope.
class SelfScope {
  public:
    explicit SelfScope(Instance* inst);
    ~SelfScope();
    SelfScope(const SelfScope&) = delete;
    SelfScope& operator=(const SelfScope&) = delete;

  private:
    Instance* previous_;
};

namespace detail {
void note_moves(Instance* inst);  // what a body run as inst moved moves in the collision grids
}
// `with` for one instance held by pointer this step: skipped once destroyed.
// A template: the draw order runs it for every world object each frame.
template <class F>
void with_instance(Instance* inst, F&& fn) {
    if (!inst || !inst->alive()) return;
    SelfScope s(inst);
    fn(*inst);
    detail::note_moves(inst);
}

// Typed helpers over the above.

// The instance as a T, or nullptr when it is none. Every instance of an object
// is of the one class its object makes, so the answer is kept per object and
// dynamic_cast asked once: a step asks this thousands of times.
// A part that is no instance of its own (an interface an object also has) is cast as it is.
template <class T>
T* instance_as(Instance* i) {
    if constexpr (!std::is_base_of_v<Instance, T>) {
        return dynamic_cast<T*>(i);
    } else {
        if (!i) return nullptr;
        if (i->object_index < 0) return dynamic_cast<T*>(i);
        static std::vector<signed char> isT;  // by object index: 0 not asked yet, 1 a T, -1 not
        const auto o = static_cast<std::size_t>(i->object_index);
        if (o >= isT.size()) isT.resize(o + 1, 0);
        if (isT[o] == 0) isT[o] = dynamic_cast<T*>(i) ? 1 : -1;
        return isT[o] > 0 ? static_cast<T*>(i) : nullptr;
    }
}
template <class T>
T* instance_of(int target) {
    return instance_as<T>(instance_get(target == noone ? noone : target));
}
template <class T>
T* instance_first() {
    static_assert(
        is_object<T>(),
        "declared without NA_OBJECT: a class derived from an object is no object of its own");
    return static_cast<T*>(instance_find(T::objectIndex(), 0));
}
template <class T>
T* create(double x, double y, int layer) {
    static_assert(
        is_object<T>(),
        "declared without NA_OBJECT: a class derived from an object is no object of its own");
    return static_cast<T*>(instance_get(instance_create_layer(x, y, layer, T::objectIndex())));
}
template <class T, class F>
void with_each(F&& fn) {
    static_assert(
        is_object<T>(),
        "declared without NA_OBJECT: a class derived from an object is no object of its own");
    with(T::objectIndex(), [&](Instance& i) { fn(static_cast<T&>(i)); });
}
// Self as the object a script expects, or nullptr (a wiring fault) when it is another.
// A part of an object (its data from a lower folder) names the object it expects.
template <class T>
T* self_as(ObjectIndex expected) {
    if (auto* s = instance_as<T>(self())) return s;
    self_mismatch(expected);
    return nullptr;
}
template <class T>
T* self_as() {
    static_assert(
        is_object<T>(),
        "declared without NA_OBJECT: a class derived from an object is no object of its own");
    return self_as<T>(T::objectIndex());
}

// Every live instance in creation order (dumps, checksums, tests).
std::vector<Instance*> instances_all();
// An object's instances and its children's in creation order, for a loop that
// reads them without events: destroyed ones stay listed until the step ends
// (check alive()), and the list may grow while it is walked.
const std::vector<Instance*>& instances_of(ObjectIndex obj);

// ---- Window --------------------------------------------------------------

void window_set_fullscreen(bool full);
bool window_get_fullscreen();
void window_set_cursor(int cursor);  // -1 (none) hides the system cursor
int window_get_cursor();

// ---- Input (key codes: A 65, digits 48..57, Space 32, Escape 27) -----------

inline constexpr int vk_escape = 27, vk_space = 32, vk_enter = 13;
inline constexpr int mb_left = 1, mb_right = 2, mb_middle = 3;

extern double mouse_x, mouse_y;  // room pixels
bool keyboard_check(int key);
bool keyboard_check_pressed(int key);
bool keyboard_check_released(int key);
bool mouse_check_button(int button);
bool mouse_check_button_pressed(int button);
bool mouse_check_button_released(int button);
void mouse_clear(int button);

// ---- Driving the world (used by the application and the test harness) ----

// Option: a choice of the game's that changes it (an assist), input like any
// other so a recording repeats it: `code` names it, `x` is its value, and the
// game's option handler takes it as the event applies.
struct InputEvent {
    enum class Kind { Key, Mouse, Button, Option };
    Kind kind = Kind::Key;
    int code = 0;  // key code, button 1..3, or the option
    bool down = false;
    double x = 0, y = 0;  // room pixels for Mouse; the value of an Option
};

class Renderer;
class PlatformWindow;

// Forgets every instance, room, list, grid, particle and sound instance, and
// the object table is kept: a fresh world for the next game.
void world_reset();
void world_set_renderer(Renderer* r);  // nullptr: draw events run, pixels are dropped
Renderer* world_renderer();
void world_set_window(PlatformWindow* w);
// Queues input to apply before the next step's Begin Step.
void world_input(const InputEvent& e);
// Starts room 0 (runs its Create events); the first world_step follows.
void world_start(int firstRoom = 0);
void world_step();
long world_step_count();
// The game's own pause. While it is on, a step takes its input and then runs
// only the pause script (which may end the pause or ask for another room): no
// event, alarm, motion, particle or sound moves, so the state stays as it was.
// A room change ends it.
void world_set_paused(bool paused);
bool world_paused();
void world_set_pause_script(Script s);
// Takes each option event as it applies; none: options change nothing.
void world_set_option_handler(void (*handler)(int option, double value));
// Canvas pixels (the 960x512 picture) to room pixels through the current view.
void world_canvas_to_room(double cx, double cy, double& rx, double& ry);

}  // namespace rt
