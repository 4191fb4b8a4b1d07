#include "core/game.h"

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
    return r;
}

}  // namespace game
