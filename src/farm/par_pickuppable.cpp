#include "farm/par_pickuppable.h"

#include "farm/farm_assets.h"

NA_OBJECT_DEF(par_pickuppable, par_gameobject)

void par_pickuppable::create() {
    par_gameobject::create();
    containedItemSprite = farmAssets.itemGeneric;
}
