#include "player/scr_items.h"

#include <algorithm>
#include <cmath>

#include "core/farm_session.h"
#include "core/globals.h"
#include "farm/farm.h"
#include "fx/feedback.h"
#include "player/par_player.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "weapons/weapons.h"

namespace {

constexpr double kReach = 75;

bool inReach(const par_player& p, const rt::Instance& target) {
    return rt::point_distance(p.x, p.y, target.x, target.y) < kReach;
}

// With empty hands a right press lands here when there is nothing to take
// under the mouse, or when what is there stands out of reach.
void refuseOutOfReach(const par_player& p) {
    auto* thing = rt::instance_of<par_pickuppable>(
        rt::instance_position(rt::mouse_x, rt::mouse_y, loose_fruit_object()));
    if (!thing)
        thing = rt::instance_of<par_pickuppable>(
            rt::instance_position(rt::mouse_x, rt::mouse_y, par_pickuppable::objectIndex()));
    if (thing && !inReach(p, *thing))
        feedback_refuse(Refusal::tooFar, thing->id, thing->x, thing->cueY());
}

// The seed is thrown instead; the player is told why a cell in the field took none.
void refuseCell(PlantCell why) {
    if (why == PlantCell::free || why == PlantCell::outside)
        return;  // a throw past the field is meant
    const double cx = plant_cell_x() * 32 + 16, cy = plant_cell_y() * 32 + 16;
    feedback_refuse(why == PlantCell::taken ? Refusal::cellTaken : Refusal::tooFar, rt::noone, cx,
                    cy - 36);
}

}  // namespace

rt::InstanceId scr_item_pointer_target(bool& canTake) {
    canTake = false;
    auto* p = rt::self_as<par_player>();
    if (!p) return rt::noone;
    const bool handsEmpty = rt::realEq(p->heldItem, kItemNone);
    rt::InstanceId target = rt::instance_position(rt::mouse_x, rt::mouse_y, loose_fruit_object());
    if (auto* fruit = rt::instance_get(target); fruit && inReach(*p, *fruit) && handsEmpty) {
        canTake = true;  // not highlighted
        return target;
    }
    target = rt::instance_position(rt::mouse_x, rt::mouse_y, par_pickuppable::objectIndex());
    if (auto* thing = rt::instance_of<par_pickuppable>(target)) {
        thing->selected = true;
        canTake = inReach(*p, *thing) && handsEmpty;
    }
    return target;
}

void scr_item_pickup(rt::InstanceId targetId) {
    auto* p = rt::self_as<par_player>();
    auto* target = rt::instance_of<par_pickuppable>(targetId);
    if (!p || !target) return;
    p->heldItem = target->containedItem;
    p->heldItemSprite = target->containedItemSprite;
    p->heldItemValue = 0;

    target->pickedUp(*p);

    if (target->holsterOnPickup) {
        if (!rt::realEq(p->gunEquipped, 0)) p->gunEquippedLast = p->gunEquipped;
        p->gunEquipped = 0;
    }
    if (target->destroyOnPickup) rt::instance_destroy(target);
}

void scr_item_throw() {
    auto* p = rt::self_as<par_player>();
    if (!p) return;
    double thrown = kItemNone;
    double val = 0;
    if (rt::realEq(p->heldItem, kItemNone)) {
        refuseOutOfReach(*p);
    } else if (rt::realEq(p->heldItem, kItemSeed)) {
        const PlantCell cell = plant_cell_check();
        if (cell == PlantCell::free) {
            plant_under_mouse();
        } else {
            refuseCell(cell);
            thrown = kItemSeed;
        }
    } else if (rt::realEq(p->heldItem, kItemWater)) {
        thrown = kItemWater;
    } else if (rt::realEq(p->heldItem, kItemFruit)) {
        thrown = kItemFruit;
        val = p->heldItemValue;
    }
    p->heldItem = kItemNone;
    p->heldItemSprite = rt::noone;
    if (rt::realEq(thrown, kItemNone)) return;

    // From the player's drawn height, sliding 20 x v: to the mouse, at most 200 pixels.
    const double v = std::min(10.0, rt::point_distance(p->x, p->y, rt::mouse_x, rt::mouse_y) / 20);
    const double d = rt::point_direction(p->x, p->y, rt::mouse_x, rt::mouse_y);
    item_throw(thrown, p->x, p->y - p->z, rt::lengthdir_x(v, d), rt::lengthdir_y(v, d), val);

    // At night the weapon is back in the hands at once.
    const FarmSession* farm = farm_session();
    if (farm && !farm->day() && par_player::isSlot(p->gunEquippedLast)) {
        p->gunEquipped = p->gunEquippedLast;
        scr_load_weapon(p->gunID[static_cast<std::size_t>(p->gunEquippedLast)]);
    }
}
NA_SCRIPT(scr_item_throw)
