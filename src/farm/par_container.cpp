#include "farm/par_container.h"

#include "core/timing.h"
#include "farm/farm_assets.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"

void par_container::create() {
    par_pickuppable::create();
    keepInBounds = false;
    destroyOnPickup = false;
}

// The sorted world pass draws the box again with this blend.
void par_container::drawKeep() {
    image_blend = selected ? rt::c_lime : rt::c_white;
    selected = false;
}
void par_container::drawPaint() const {
    rt::draw_self();
}

void obj_seedbox::create() {
    par_container::create();
    hasShadow = false;
    containedItem = kItemSeed;
    containedItemSprite = farmAssets.seedBag;
}

void obj_sellbox::create() {
    par_container::create();
    hasShadow = false;
}

void obj_waterbarrel::create() {
    par_container::create();
    containedItem = kItemWater;
    containedItemSprite = farmAssets.waterCan;
    hasShadow = false;
}

// The water is taken only from a full barrel, which then fills again.
void obj_waterbarrel::pickedUp(Carrier& /*by*/) {
    if (waterFillLevel > waterFillMax) waterFillLevel = 0;
}

void obj_waterbarrel::step() {
    par_container::step();
    waterFillLevel += 1;
    const bool full = waterFillLevel > waterFillMax;
    containedItem = full ? kItemWater : kItemNone;
    sprite_index = full ? farmAssets.barrelFull : farmAssets.barrelEmpty;
}
