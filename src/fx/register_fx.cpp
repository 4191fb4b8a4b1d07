#include "fx/register_fx.h"

#include "core/registry.h"
#include "fx/obj_particlemanager.h"
#include "fx/sound.h"

namespace game {

void register_fx() {
    obj_particlemanager::objectIndex();
}

}  // namespace game
