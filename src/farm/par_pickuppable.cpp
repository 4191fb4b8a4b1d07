/*
 * Gives a new takeable thing a generic item sprite, which a derived create() may replace.
 */
#include "farm/par_pickuppable.h"

#include "farm/farm_assets.h"

void par_pickuppable::create() {
    par_gameobject::create();
    containedItemSprite = farmAssets.itemGeneric;
}
