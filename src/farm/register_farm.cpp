#include "core/game.h"
#include "farm/obj_plant.h"

namespace game {

void register_farm() { object_sprite(obj_plant::objectIndex(), "spr_plant"); }

}  // namespace game
