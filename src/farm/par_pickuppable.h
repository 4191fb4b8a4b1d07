#pragma once
#include "base/par_gameobject.h"

// containedItem: the item code taking gives (0 nothing, 1 seed, 2 water, 3 fruit).
#define PAR_PICKUPPABLE_VARS(X)                      \
    X(double, selected, 0)                           \
    X(double, containedItem, 0)                      \
    X(rt::SpriteRef, containedItemSprite, rt::noone) \
    X(double, destroyOnPickup, 1)                    \
    X(double, holsterOnPickup, 1)

// Anything the player can take from with the right button. The player sets
// `selected` while the mouse points at it; the drawing shows it and clears it.
class NA_OBJECT(par_pickuppable, par_gameobject) {
  public:
    NA_VARS(PAR_PICKUPPABLE_VARS)

    void create() override;
};

// The item codes.
inline constexpr double kItemNone = 0, kItemSeed = 1, kItemWater = 2, kItemFruit = 3;
