#include "game/game.h"
#include "core/obj_levelcontroller.h"
#include "player/par_player.h"
#include "ui/obj_clock.h"
#include "game/obj_drawcontroller.h"

namespace game {

rt::RoomDef room_farm_def() {
    rt::RoomDef r;
    r.name = "room_farm";
    r.width = 960;
    r.height = 512;
    r.background = sprite("bg_farm");
    // The draw controller's layer lies in front of the world's, so items' own
    // Draw events run before its sorted pass.
    r.layers = {{"Control", -100}, {"Instances", 0}};
    // The level controller comes first: the player's Create reads the layers it finds.
    r.instances = {{obj_levelcontroller::objectIndex(), 0, 0, "Control", nullptr},
                   {obj_drawcontroller::objectIndex(), 0, 0, "Control", nullptr},
                   {obj_clock::objectIndex(), 480, 48, "Control", nullptr},
                   {par_player::objectIndex(), 480, 300, "Instances", nullptr}};
    return r;
}

}  // namespace game
