/*
 * Runs the field's loose items from the throw to their end. item_throw turns an item code into an
 * object, creates it and sets it flying. The fruit and water steps run the base's step first, then
 * the fruit looks for the sell box and the splash counts down until it is gone. Water draws
 * through a script of its own, the others through drawPaint.
 */
#include "farm/par_item.h"

#include "base/base_assets.h"
#include "core/farm_session.h"
#include "core/globals.h"
#include "core/timing.h"
#include "farm/farm.h"
#include "farm/farm_assets.h"
#include "farm/par_container.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/runtime.h"

// The sorted world pass draws the item again with this blend.
void par_item::drawKeep() {
    image_blend = selected ? rt::c_lime : rt::c_white;
    selected = false;
}
void par_item::drawPaint() const {
    rt::draw_sprite(baseAssets.shadow, -1, x, y);
    rt::draw_sprite_ext(sprite_index, -1, x, y - z, 1, 1, 0, image_blend, 1);
}

void obj_item_seed::create() {
    par_item::create();
    containedItem = kItemSeed;
    // Replaces the generic sprite set by the base's create(), so it has to come after that call.
    containedItemSprite = sprite_index;
}

void obj_item_fruit::create() {
    par_item::create();
    containedItem = kItemFruit;
    containedItemSprite = sprite_index;
}

void obj_item_fruit::step() {
    par_item::step();
    // Only at rest: a fruit flying over the box, or landing beside it, is not sold.
    if (!rt::realEq(z, 0) || !rt::place_meeting(x, y, obj_sellbox::objectIndex())) return;
    // A value of 0.9 earns 9. Without a session nothing is earned, yet the fruit is still used up.
    if (FarmSession* farm = farm_session()) farm->earn(value * 10, Earning::sale);
    scr_sound(farmAssets.soundSale);
    rt::instance_destroy(this);
}

rt::ObjectIndex loose_fruit_object() {
    return obj_item_fruit::objectIndex();
}

void item_throw(double item, double x, double y, double pushX, double pushY, double value) {
    const rt::ObjectIndex object = rt::realEq(item, kItemSeed)    ? obj_item_seed::objectIndex()
                                   : rt::realEq(item, kItemWater) ? obj_item_water::objectIndex()
                                   : rt::realEq(item, kItemFruit) ? obj_item_fruit::objectIndex()
                                                                  : rt::noone;
    auto* it =
        rt::instance_of<par_item>(rt::instance_create_layer(x, y, global.layerInstance, object));
    // A code other than seed, water or fruit names no object, so there is no item to set up.
    if (!it) return;
    it->pushX = pushX;
    it->pushY = pushY;
    it->pushFriction = 0.95;
    it->jump = 5;
    // Starting 40 up, a fruit thrown right over the sell box is sold only once it has come down to
    // z 0.
    it->z = 40;
    it->value = value;
}

void obj_item_water::create() {
    par_item::create();
    // A splash cannot be picked up again as water.
    containedItem = kItemNone;
    containedItemSprite = sprite_index;
    drawScript = &scr_draw_water;
}

void obj_item_water::step() {
    par_item::step();
    dryTime -= 1;
    // Halfway through its drying time the splash has alpha 0.5.
    image_alpha = dryTime / dryTimeMax;
    if (dryTime <= 0) rt::instance_destroy(this);
}

namespace {
void paintWater(const obj_item_water& w) {
    if (!(w.z > 0)) return;
    rt::draw_sprite(baseAssets.shadow, -1, w.x, w.y);
    rt::draw_sprite_ext(w.sprite_index, -1, w.x, w.y - w.z, w.image_xscale, w.image_yscale,
                        w.image_angle, rt::c_white, w.image_alpha);
}
}  // namespace
NA_PAINT_SCRIPT(scr_draw_water, obj_item_water, paintWater)
