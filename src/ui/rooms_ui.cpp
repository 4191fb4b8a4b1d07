#include "core/game.h"
#include "core/obj_gamecontroller.h"

namespace game {
namespace {
rt::RoomDef sceneRoom(const char* name, const char* background) {
    rt::RoomDef r;
    r.name = name;
    r.width = 960;
    r.height = 512;
    r.background = sprite(background);
    r.layers = {{"Instances", 0}};
    return r;
}
}  // namespace

void register_ui() {}

rt::RoomDef room_menu_def() { return sceneRoom("room_menu", "bg_menu"); }
rt::RoomDef room_credits_def() { return sceneRoom("room_credits", "bg_scene"); }
rt::RoomDef room_intro_def() { return sceneRoom("room_intro", "bg_scene"); }
rt::RoomDef room_intro1_def() { return sceneRoom("room_intro1", "bg_scene"); }
rt::RoomDef room_gameover_def() { return sceneRoom("room_gameover", "bg_scene"); }

}  // namespace game
