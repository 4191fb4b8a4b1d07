#pragma once
#include "base/carrier.h"
#include "base/par_gameobject.h"

// containedItem: the item code taking gives (0 nothing, 1 seed, 2 water, 3 fruit).
#define PAR_PICKUPPABLE_VARS(X)                      \
    X(bool, selected, false)                         \
    X(double, containedItem, 0)                      \
    X(rt::SpriteRef, containedItemSprite, rt::noone) \
    X(bool, destroyOnPickup, true)                   \
    X(bool, holsterOnPickup, true)

// Anything the player can take from with the right button. The player sets
// `selected` while the mouse points at it; the drawing shows it and clears it.
// Taking fills the taker's hands with containedItem, then pickedUp() does what
// else taking this thing does (a harvest, a purchase), then the taker holsters
// its weapon and the thing goes, as holsterOnPickup and destroyOnPickup say.
class NA_OBJECT(par_pickuppable, par_gameobject) {
  public:
    NA_VARS(PAR_PICKUPPABLE_VARS)

    void create() override;
    virtual void pickedUp(Carrier& /*by*/) {}
    // Where a word about this thing rises from (a refusal): above it, clear
    // of any name it shows.
    virtual double cueY() const { return y - 46; }
};

// The item codes.
inline constexpr double kItemNone = 0, kItemSeed = 1, kItemWater = 2, kItemFruit = 3;
