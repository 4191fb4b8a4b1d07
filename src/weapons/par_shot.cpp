#include "weapons/par_shot.h"

#include "core/globals.h"
#include "core/timing.h"
#include "runtime/runtime.h"
#include "weapons/obj_shot_impact.h"

NA_OBJECT_DEF(par_shot, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_shot_player, par_shot::objectIndex())
NA_OBJECT_DEF(obj_shot_enemy, par_shot::objectIndex())

void par_shot::endStep() {
    // The strip above y 76 in the middle of the top edge is closed to projectiles.
    if (y < 76 && x > 288 && x < 736) hp = 0;
    lifetime = timer(lifetime);
    if (lifetime < 1) hp = 0;
    if (hp <= 0) {
        if (rt::isTrue(hasImpact))
            rt::instance_create_layer(x, y, global.layerInstance, obj_shot_impact::objectIndex());
        rt::instance_destroy(this);
    }
}

void par_shot::outsideRoom() { rt::instance_destroy(this); }
