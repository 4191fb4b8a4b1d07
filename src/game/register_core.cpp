#include "core/assists.h"
#include "core/obj_data.h"
#include "fx/obj_particlemanager.h"
#include "game/game.h"
#include "game/obj_drawcontroller.h"
#include "game/obj_gamecontroller.h"
#include "game/obj_levelcontroller.h"
#include "game/obj_setup.h"
#include "runtime/runtime.h"

namespace game {
using namespace core;  // the registry's look-ups

void register_core() {
    obj_setup::objectIndex();
    obj_data::objectIndex();
    obj_gamecontroller::objectIndex();
    rt::world_set_pause_script(&scr_pause_step);
    rt::world_set_option_handler(&core::assists_apply);
    obj_levelcontroller::objectIndex();
    obj_drawcontroller::objectIndex();
    for (const char* s :
         {"mus_day1", "mus_day2", "mus_day3", "mus_night1", "mus_night2", "mus_night3"})
        sound(s);
}

rt::RoomDef room_setup_def() {
    rt::RoomDef r;
    r.name = "room_setup";
    r.layers = {{"Instances", 0}};
    // The data object comes first: the globals have their start values before anything reads them.
    r.instances = {{obj_data::objectIndex(), 0, 0, "Instances", nullptr},
                   {obj_gamecontroller::objectIndex(), 0, 0, "Instances", nullptr},
                   // Kept for the whole run; its Room End clears the particles of every room.
                   {obj_particlemanager::objectIndex(), 0, 0, "Instances",
                    [](rt::Instance& i) { i.persistent = true; }},
                   {obj_setup::objectIndex(), 0, 0, "Instances", nullptr}};
    return r;
}

}  // namespace game
