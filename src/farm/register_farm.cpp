#include "core/registry.h"
#include "farm/obj_plant.h"
#include "farm/register_farm.h"
#include "world/par_gameobject.h"

namespace game {

void register_farm() {
    object_sprite(obj_plant::objectIndex(), "spr_plant");
    gSlowingObject = obj_plant::objectIndex();
}

}  // namespace game
