#pragma once
// The supply boxes that drop in along the top of the field and sell a weapon
// upgrade, health or ammunition; the level controller restocks them.
#include <array>
#include <string>

#include "core/obj_data.h"
#include "farm/par_container.h"
#include "runtime/instance.h"
#include "runtime/vars.h"

// weaponType: the slot a crate upgrades; showSprite, showCost, showName: the
// offer drawn on the box and charged when it is bought.
#define PAR_SUPPLYBOX_VARS(X)               \
    X(double, weaponType, rt::noone)        \
    X(rt::SpriteRef, showSprite, rt::noone) \
    X(double, showCost, 0)                  \
    X(std::string, showName, "")

// What the three supply boxes share: they are bought rather than taken (their
// pickedUp() sells, and the money goes through the farm's session), fall a pixel
// a step to rest on the line y 75, and draw through scr_draw_crate.
class NA_OBJECT(par_supplybox, par_container) {
  public:
    NA_VARS(PAR_SUPPLYBOX_VARS)

    void create() override;
    void step() override;
    double cueY() const override;
    // Drawn only through scr_draw_crate
    NA_DRAWS_NOTHING(par_supplybox)

    // Whether this frame shows the name of the box pointed at, kept for the
    // paint: no game state, so not listed.
    bool nameShown = false;
};

// The next level of the weapon in slot weaponType, fixed by Alarm 0 a step
// after creation, when the restocking has set weaponType.
class NA_OBJECT(obj_crate, par_supplybox) {
  public:
    void create() override;
    void alarmEvent(int index) override;
    // The slot's next weapon replaces the old one, at the offer's price.
    void pickedUp(Carrier& by) override;
    // True once the offer is fixed: a crate without one sells nothing.
    bool hasOffer() const;
};

// Three health, up to full, and only when it is not full already.
class NA_OBJECT(obj_healthbox, par_supplybox) {
  public:
    void create() override;
    void pickedUp(Carrier& by) override;
};

// A fifth of the slot's cap for the gun in hand: not for the melee slot (it has
// none), a holstered weapon (no slot) or a full slot (the money for nothing).
class NA_OBJECT(obj_ammobox, par_supplybox) {
  public:
    void create() override;
    void pickedUp(Carrier& by) override;
};

void scr_draw_crate();

// The box on offer at each place along the top of the field, and where each is
// dropped: a crate per weapon slot 1..4 (entry 0 unused), the health box and the
// ammunition box. The level controller holds them.
using BoxSlots = PerSlot<rt::InstanceId>;
using BoxPositions = PerSlot<double>;
#define SUPPLY_BOX_SLOTS_VARS(X)                                             \
    X(BoxSlots, upgradeBox, {0, rt::noone, rt::noone, rt::noone, rt::noone}) \
    X(BoxPositions, upgradeBoxXpos, {0, 320, 356, 390, 421})                 \
    X(rt::InstanceId, healthBox, rt::noone)                                  \
    X(double, healthBoxXpos, 620)                                            \
    X(rt::InstanceId, ammoBox, rt::noone)                                    \
    X(double, ammoBoxXpos, 680)

struct SupplyBoxSlots {
    SUPPLY_BOX_SLOTS_VARS(NA_VAR_DECLARE)
    void visitVars(rt::VarVisitor& v) const { SUPPLY_BOX_SLOTS_VARS(NA_VAR_VISIT) }
};

// Drops a new box for each one that is gone: a crate per slot below the top
// level (only while there is a player: `player` is nullptr without one), the
// health box and the ammunition box.
void restock_supply_boxes(SupplyBoxSlots& slots, const Carrier* player);
