#pragma once
// Whoever carries weapons and takes things: what a weapon needs of its owner
// (the ammunition of its slot, the facing, what the hands hold) and what a thing
// taken needs of whoever takes it (the hands, the health, the weapon slots).
// The player is the one carrier; weapons and the farm's pickable things reach
// it through this, so they need no player header.
#include "runtime/values.h"

class Carrier {
  public:
    // The hands: the item code held (0: nothing), its sprite, and what a held
    // fruit is worth (its ripeness, set as it is harvested).
    virtual double carriedItem() const = 0;
    virtual int carriedItemSprite() const = 0;
    virtual void setCarriedValue(double value) = 0;

    // Health: below full, and healed up to full (the hearts show a while).
    virtual bool hurt() const = 0;
    virtual void heal(double amount) = 0;

    // The weapon slots 1..4: the slot in hand (0: holstered), each slot's
    // level (-1: empty), and its ammunition's reserve and cap, or nullptr for
    // what is no slot.
    virtual double slotInHand() const = 0;
    virtual double weaponLevel(double slot) const = 0;
    virtual double* ammoOf(double slot) = 0;
    virtual double* ammoMaxOf(double slot) = 0;
    // The slot's next weapon replaces the old one and is in hand at once; the
    // slot's ammunition stays.
    virtual void takeWeapon(double slot, double level) = 0;

    virtual double facingSign() const = 0;  // 1 facing right, -1 left

  protected:
    ~Carrier() = default;
};

// The carrier behind an id; nullptr when that is no carrier.
Carrier* carrier_of(rt::InstanceId id);
// The room's first carrier in creation order (the player), or nullptr.
Carrier* first_carrier();
