#include "player/scr_items.h"

#include <algorithm>
#include <cmath>

#include "core/farm_session.h"
#include "core/globals.h"
#include "core/obj_data.h"
#include "core/run_stats.h"
#include "farm/farm_assets.h"
#include "farm/obj_plant.h"
#include "farm/par_container.h"
#include "farm/par_item.h"
#include "farm/par_supplybox.h"
#include "fx/sound.h"
#include "player/par_player.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "ui/feedback.h"
#include "weapons/par_playerweapon.h"

namespace {

constexpr double kReach = 75;

bool inReach(const par_player& p, const rt::Instance& target) {
    return rt::point_distance(p.x, p.y, target.x, target.y) < kReach;
}

// The player sees and hears why a box sold nothing; the cue is not game state.
bool refuse(Refusal why, const rt::Instance& at) {
    feedback_refuse(why, at.id, at.x, at.y - 60);
    return false;
}

// Takes the box's price and marks it bought; false, at no cost, when the money is short.
bool pay(par_supplybox& box, Spending kind) {
    FarmSession* farm = farm_session();
    if (!farm) return false;
    if (!farm->spend(box.showCost, kind)) return refuse(Refusal::money, box);
    box.destroyOnPickup = 1;
    feedback_purchase(box.showCost, box.x, box.y - 60);
    return true;
}

void buyHealth(par_player& p, par_supplybox& box) {
    if (!(p.hp < p.hpMax)) {
        refuse(Refusal::healthFull, box);
        return;
    }
    if (!pay(box, Spending::health)) return;
    p.hp = rt::clamp(p.hp + 3, 0, p.hpMax);
    p.showHealth = 120;
}

// Only for a slot with ammunition to fill: the melee slot has none, a holstered
// weapon names no slot, and a full slot would take the money for nothing.
void buyAmmo(par_player& p, par_supplybox& box) {
    const double g = p.gunEquipped;
    if (!par_player::isSlot(g) || rt::realEq(g, 1)) {
        refuse(rt::realEq(g, 1) ? Refusal::melee : Refusal::holstered, box);
        return;
    }
    const auto k = static_cast<std::size_t>(g);
    if (!(p.ammo[k] < p.ammoMax[k])) {
        refuse(Refusal::slotFull, box);
        return;
    }
    if (!pay(box, Spending::ammo)) return;
    p.ammo[k] = rt::clamp(p.ammo[k] + std::floor(p.ammoMax[k] * 0.2), 0, p.ammoMax[k]);
}

// The slot's next weapon replaces the old one and is equipped at once; the
// slot's ammunition stays, and a gun's new clip holds no more than it (a melee
// weapon spends nothing, so its clip stays full).
void buyWeapon(par_player& p, obj_crate& crate) {
    auto* data = rt::instance_first<obj_data>();
    const double wt = crate.weaponType;
    if (!data || !crate.hasOffer() || !par_player::isSlot(wt)) return;
    const auto k = static_cast<std::size_t>(wt);
    const double level = p.gunLevel[k] + 1;
    if (!obj_data::inCatalogue(wt, level) || !pay(crate, Spending::weapon)) return;
    p.gunLevel[k] = level;
    if (rt::instance_exists(p.gunID[k])) rt::instance_destroy(p.gunID[k]);
    auto* w = rt::instance_of<par_playerweapon>(rt::instance_create_layer(
        0, 0, global.layerControl, data->wepObj[k][static_cast<std::size_t>(level)]));
    if (!w) {
        p.gunID[k] = rt::noone;
        return;
    }
    w->owner = p.id;
    if (w->ammoPerShot > 0) w->shotsRemaining = std::min(w->clipSize, std::max(0.0, p.ammo[k]));
    p.gunID[k] = w->id;
    scr_load_weapon(w->id);
    p.gunEquipped = wt;
}

// With empty hands a right press lands here when there is nothing to take
// under the mouse, or when what is there stands out of reach.
void refuseOutOfReach(const par_player& p) {
    rt::Instance* thing = rt::instance_get(
        rt::instance_position(rt::mouse_x, rt::mouse_y, obj_item_fruit::objectIndex()));
    if (!thing)
        thing = rt::instance_get(
            rt::instance_position(rt::mouse_x, rt::mouse_y, par_pickuppable::objectIndex()));
    if (thing && !inReach(p, *thing))
        feedback_refuse(Refusal::tooFar, thing->id, thing->x, thing->y - 46);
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
    rt::InstanceId target =
        rt::instance_position(rt::mouse_x, rt::mouse_y, obj_item_fruit::objectIndex());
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
        // An unripe plant gives nothing and loses its fruit all the same. The fruit
        // is gone at once, by night too, when the plant does not recompute it.
        p->heldItemValue = plant->fruitGrowth / 100;
        plant->fruitGrowth = 0;
        if (rt::realEq(p->heldItem, kItemNone))
            feedback_refuse(Refusal::unripe, plant->id, plant->x, plant->y - 46);
        plant->containedItem = kItemNone;
    } else if (auto* barrel = dynamic_cast<obj_waterbarrel*>(target)) {
        if (barrel->waterFillLevel > barrel->waterFillMax) barrel->waterFillLevel = 0;
    } else if (auto* crate = dynamic_cast<obj_crate*>(target)) {
        buyWeapon(*p, *crate);
    } else if (auto* box = dynamic_cast<obj_healthbox*>(target)) {
        buyHealth(*p, *box);
    } else if (auto* box = dynamic_cast<obj_ammobox*>(target)) {
        buyAmmo(*p, *box);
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
    if (rt::realEq(p->heldItem, kItemNone)) {
        refuseOutOfReach(*p);
    } else if (rt::realEq(p->heldItem, kItemSeed)) {
        const PlantCell cell = plant_cell_check();
        if (cell == PlantCell::free) {
            plant_at_cell(plant_cell_x(), plant_cell_y());
            scr_sound(farmAssets.soundPlant);
        } else {
            refuseCell(cell);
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
    const FarmSession* farm = farm_session();
    if (farm && !farm->day() && par_player::isSlot(p->gunEquippedLast)) {
        p->gunEquipped = p->gunEquippedLast;
        scr_load_weapon(p->gunID[static_cast<std::size_t>(p->gunEquippedLast)]);
    }
}
NA_SCRIPT(scr_item_throw)
