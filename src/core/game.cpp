/*
 * Rebuilds the game from an empty world: the runtime and the globals are wiped first, then each
 * folder registers its objects, then the rooms are added. The look-ups hand back the runtime's
 * result even on a miss and note the name in one shared set, so registration runs to its end and
 * setup() can list the misses noted here in a single message.
 */
#include "core/game.h"

#include <set>

#include "core/globals.h"
#include "runtime/assets.h"
#include "runtime/audio.h"

namespace game {
namespace {
int gStartRoom = -1;
std::set<std::string>& missing() {
    static std::set<std::string> m;
    return m;
}
}  // namespace

void set_start_room(int room) { gStartRoom = room; }
int start_room() { return gStartRoom; }

int sprite(const char* name) {
    int s = rt::sprite_find(name);
    if (s < 0) missing().insert(std::string("sprite ") + name);
    return s;
}

int sound(const char* name) {
    int s = rt::sound_find(name);
    if (s < 0) missing().insert(std::string("sound ") + name);
    return s;
}

int font(const char* name) {
    int f = rt::font_find(name);
    if (f < 0) missing().insert(std::string("font ") + name);
    return f;
}

void object_sprite(rt::ObjectIndex obj, const char* spriteName) {
    rt::object_set_sprite(obj, sprite(spriteName));
}

bool setup(std::string& error) {
    rt::world_reset();
    global = Globals{};
    register_core();
    register_fx();
    register_world();
    register_player();
    register_weapons();
    register_enemies();
    register_farm();
    register_ui();
    // The order here gives the room indices, so it must match kRoomSetup to kRoomFarm.
    for (rt::RoomDef (*def)() : {room_setup_def, room_menu_def, room_credits_def, room_intro_def,
                                 room_intro1_def, room_gameover_def, room_farm_def})
        rt::room_add(def());
    if (!missing().empty()) {
        error = "missing assets:";
        for (const std::string& m : missing()) error += " " + m;
        return false;
    }
    return true;
}

}  // namespace game
