#include "farm/par_container.h"
#include "game/game.h"
#include "game/obj_drawcontroller.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "ui/obj_clock.h"

namespace game {
using namespace core;  // the registry's look-ups
namespace {
// Bottom-centre positions (the sprites' origins are at their feet).
constexpr double kSeedBoxX = 220, kSeedBoxY = 100;
constexpr double kBarrelX = 770, kBarrelY = 100;
constexpr double kSellBoxX = 900, kSellBoxY = 126;
}  // namespace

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
                   {par_player::objectIndex(), 480, 300, "Instances", nullptr},
                   // The fixed boxes stand behind the fence, within reach of a player at
                   // its foot (y 116); the sell box reaches past the fence, so that a
                   // fruit resting on the field's top edge lies in it.
                   {obj_seedbox::objectIndex(), kSeedBoxX, kSeedBoxY, "Instances", nullptr},
                   {obj_waterbarrel::objectIndex(), kBarrelX, kBarrelY, "Instances", nullptr},
                   {obj_sellbox::objectIndex(), kSellBoxX, kSellBoxY, "Instances", nullptr}};
    return r;
}

}  // namespace game
