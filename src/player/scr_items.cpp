#include "player/scr_items.h"

#include <algorithm>

#include "core/globals.h"
#include "core/obj_levelcontroller.h"
#include "farm/containers.h"
#include "farm/farm_assets.h"
#include "farm/items.h"
#include "farm/obj_plant.h"
#include "fx/sound.h"
#include "player/par_player.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "weapons/par_playerweapon.h"

namespace {

constexpr double kReach = 75;

bool inReach(const par_player& p, const rt::Instance& target) {
    return rt::point_distance(p.x, p.y, target.x, target.y) < kReach;
}

}  // namespace

rt::InstanceId scr_item_pointer_target(bool& canTake) {
    canTake = false;
    auto* p = rt::self_as<par_player>();
    if (!p) return rt::noone;
    const bool handsEmpty = rt::realEq(p->heldItem, kItemNone);
    rt::InstanceId target = rt::instance_position(rt::mouse_x, rt::mouse_y, obj_item_fruit::objectIndex());
    if (auto* fruit = rt::instance_get(target); fruit && inReach(*p, *fruit) && handsEmpty) {
        canTake = true;  // not highlighted
        return target;
    }
    target = rt::instance_position(rt::mouse_x, rt::mouse_y, par_pickuppable::objectIndex());
    if (auto* thing = rt::instance_of<par_pickuppable>(target)) {
        thing->selected = 1;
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

    if (auto* plant = dynamic_cast<obj_plant*>(target)) {
        // An unripe plant gives nothing and loses its fruit all the same.
        p->heldItemValue = plant->fruitGrowth / 100;
        plant->fruitGrowth = 0;
    } else if (auto* barrel = dynamic_cast<obj_waterbarrel*>(target)) {
        if (barrel->waterFillLevel > barrel->waterFillMax) barrel->waterFillLevel = 0;
    }

    if (rt::isTrue(target->holsterOnPickup)) {
        if (!rt::realEq(p->gunEquipped, 0)) p->gunEquippedLast = p->gunEquipped;
        p->gunEquipped = 0;
    }
    if (rt::isTrue(target->destroyOnPickup)) rt::instance_destroy(target);
}

void scr_item_throw() {
    auto* p = rt::self_as<par_player>();
    if (!p) return;
    rt::ObjectIndex thrown = rt::noone;
    double val = 0;
    if (rt::realEq(p->heldItem, kItemSeed)) {
        if (rt::isTrue(scr_check_plantable())) {
            const int gx = plant_cell_x(), gy = plant_cell_y();
            rt::instance_create_layer(gx * 32 + 16, gy * 32 + 16, global.layerInstance,
                                      obj_plant::objectIndex());
            scr_sound(farmAssets.soundPlant);
            rt::ds_grid_set(global.plantGrid, gx, gy, 1);
        } else {
            thrown = obj_item_seed::objectIndex();
        }
    } else if (rt::realEq(p->heldItem, kItemWater)) {
        thrown = obj_item_water::objectIndex();
    } else if (rt::realEq(p->heldItem, kItemFruit)) {
        thrown = obj_item_fruit::objectIndex();
        val = p->heldItemValue;
    }
    p->heldItem = kItemNone;
    p->heldItemSprite = rt::noone;
    if (thrown == rt::noone) return;

    // From the player's drawn height, sliding 20 x v: to the mouse, at most 200 pixels.
    auto* item = rt::instance_of<par_item>(
        rt::instance_create_layer(p->x, p->y - p->z, global.layerInstance, thrown));
    if (!item) return;
    const double v = std::min(10.0, rt::point_distance(p->x, p->y, rt::mouse_x, rt::mouse_y) / 20);
    const double d = rt::point_direction(p->x, p->y, rt::mouse_x, rt::mouse_y);
    item->pushX = rt::lengthdir_x(v, d);
    item->pushY = rt::lengthdir_y(v, d);
    item->pushFriction = 0.95;
    item->jump = 5;
    item->z = 40;
    item->value = val;

    // At night the weapon is back in the hands at once.
    auto* lc = rt::instance_first<obj_levelcontroller>();
    if (lc && !rt::isTrue(lc->isDay) && par_player::isSlot(p->gunEquippedLast)) {
        p->gunEquipped = p->gunEquippedLast;
        scr_load_weapon(p->gunID[static_cast<std::size_t>(p->gunEquippedLast)]);
    }
}
