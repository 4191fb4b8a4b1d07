#include "player/scr_items.h"

#include "player/par_player.h"
#include "runtime/runtime.h"

rt::InstanceId scr_item_pointer_target(bool& canTake) {
    canTake = false;
    return rt::noone;
}

void scr_item_pickup(rt::InstanceId) {}

void scr_item_throw() {
    auto* p = rt::self_as<par_player>();
    if (!p) return;
    p->heldItem = 0;
    p->heldItemSprite = rt::noone;
}
