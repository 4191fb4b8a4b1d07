/*
 * Ties the farm's objects to their sprites and fills farmAssets with the handles that the create,
 * step and draw code reads. It has to run before the first farm object is created, because several
 * create() methods copy handles out of farmAssets.
 */
#include "farm/register_farm.h"

#include "base/par_gameobject.h"
#include "core/registry.h"
#include "farm/farm_assets.h"
#include "farm/obj_plant.h"
#include "farm/par_container.h"
#include "farm/par_item.h"
#include "farm/par_supplybox.h"

FarmAssets farmAssets;

namespace game {
using namespace core;  // the registry's look-ups

void register_farm() {
    object_sprite(obj_plant::objectIndex(), "spr_plant");
    object_sprite(obj_item_seed::objectIndex(), "spr_item_seed");
    object_sprite(obj_item_fruit::objectIndex(), "spr_item_fruit");
    object_sprite(obj_item_water::objectIndex(), "spr_item_water");
    object_sprite(obj_seedbox::objectIndex(), "spr_seedbox");
    object_sprite(obj_sellbox::objectIndex(), "spr_sellbox");
    // Only the starting picture: the barrel's step sets sprite_index to full or empty each time.
    // Its level starts at the maximum, so the first step takes it past that and shows it full.
    object_sprite(obj_waterbarrel::objectIndex(), "spr_barrel_full");
    // The supply boxes share one box sprite, which gives them their masks.
    for (rt::ObjectIndex o :
         {obj_crate::objectIndex(), obj_healthbox::objectIndex(), obj_ammobox::objectIndex()})
        object_sprite(o, "spr_box");
    gSlowingObject = obj_plant::objectIndex();

    // Until these look-ups have run the handles are -1, and a plant created earlier would keep -1
    // as its fruitSprite.
    FarmAssets& a = farmAssets;
    a.plant = sprite("spr_plant");
    a.fruit = sprite("spr_fruit");
    a.soilPatch = sprite("spr_soil_patch");
    a.itemSeed = sprite("spr_item_seed");
    a.itemFruit = sprite("spr_item_fruit");
    a.itemWater = sprite("spr_item_water");
    a.itemGeneric = sprite("spr_item_generic");
    a.waterCan = sprite("spr_water_can");
    a.barrelFull = sprite("spr_barrel_full");
    a.barrelEmpty = sprite("spr_barrel_empty");
    a.seedBag = sprite("spr_seedbag");
    a.box = sprite("spr_box");
    a.iconHealth = sprite("spr_icon_health");
    a.iconAmmo = sprite("spr_icon_ammo");
    a.fontLabel = font("fnt_label");
    a.fontPrice = font("fnt_price");
    a.soundPlant = sound("snd_plant");
    a.soundSale = sound("snd_sale");

    // The returned indices are dropped; these base classes are called for the effect of the call
    // alone and get no sprite here.
    par_pickuppable::objectIndex();
    par_item::objectIndex();
    par_container::objectIndex();
}

}  // namespace game
