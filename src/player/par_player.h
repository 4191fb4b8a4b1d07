/*
 * Holds the player's state and answers, through Carrier, what weapons and picked-up things ask
 * about the hands, the health and the ammunition. In a step, beginStep() turns keys and mouse into
 * movement, weapon choice, item handling and firing; step() then moves, aims and takes hits;
 * endStep() picks the sprites, runs the timers and handles death. The slot arrays tie these
 * together: one slot number indexes level, weapon and ammunition alike.
 */
#pragma once
#include <array>

#include "base/carrier.h"
#include "base/par_gameobject.h"
#include "core/obj_data.h"
#include "core/timing.h"

using SlotValues = PerSlot<double>;
using SlotWeapons = PerSlot<rt::InstanceId>;

// Slots count from 1, so entry 0 of each array is filler. A gunLevel of -1 marks a slot without a
// weapon, and gunEquipped 0 means the weapon is put away, with gunEquippedLast keeping the slot to
// draw again.
#define PAR_PLAYER_VARS(X)                                                         \
    X(double, hpMax, 6)                                                            \
    X(double, facing, 1)                                                           \
    X(double, showHealth, 0)                                                       \
    X(double, jumpTimerBase, sec(1))                                               \
    X(double, jumpTimer, 0)                                                        \
    X(rt::SpriteRef, frontSprite, rt::noone)                                       \
    X(rt::SpriteRef, backSprite, rt::noone)                                        \
    X(double, runFrame, 0)                                                         \
    X(double, spriteFrame, 6)                                                      \
    X(double, gunEquipped, 2)                                                      \
    X(double, gunEquippedLast, 2)                                                  \
    X(SlotValues, gunLevel, {0, 0, 0, -1, -1})                                     \
    X(SlotWeapons, gunID, {rt::noone, rt::noone, rt::noone, rt::noone, rt::noone}) \
    X(SlotValues, ammo, {0, 1, 100, 25, 100})                                      \
    X(SlotValues, ammoMax, {0, 1, 200, 100, 500})                                  \
    X(double, heldItem, 0)                                                         \
    X(rt::SpriteRef, heldItemSprite, rt::noone)                                    \
    X(double, heldItemValue, 0)

// The player character, the one carrier of weapons and items.
class NA_OBJECT(par_player, par_gameobject), public Carrier {
  public:
    NA_VARS(PAR_PLAYER_VARS)

    // True for the weapon slots 1..4.
    static bool isSlot(double type);
    // Whether a gun owned (slots 2..4) has a round left, in its clip or its reserve.
    bool holdsARound() const;

    double carriedItem() const override {
        return heldItem;
    }
    int carriedItemSprite() const override {
        return heldItemSprite;
    }
    // scr_item_pickup() sets the value to 0 before it calls pickedUp(), so a value set from there
    // lasts until the throw.
    void setCarriedValue(double value) override {
        heldItemValue = value;
    }
    bool hurt() const override {
        return hp < hpMax;
    }
    void heal(double amount) override;
    double slotInHand() const override {
        return gunEquipped;
    }
    double weaponLevel(double slot) const override;
    // Points into this player's own array, or is null when the type is not a slot: check it before
    // use and do not keep it past the player's life.
    double* ammoOf(double slot) override;
    double* ammoMaxOf(double slot) override;
    void takeWeapon(double slot, double level) override;
    double facingSign() const override {
        return facing;
    }

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;
    void keyPress(int key) override;
    NA_DRAWS_NOTHING(par_player)
    void globalLeftPressed() override {}

    // The hit flash's wobble and shown colour this frame, kept for the paint:
    // no game state, so not listed.
    HitWobble hitWobble;
    rt::Color shownBlend = 16777215;  // white
};
