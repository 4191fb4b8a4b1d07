#pragma once
// What a weapon needs of whoever carries it, beyond the body it sits on: the
// ammunition of its slot, the way the body faces and what the hands carry.
// The player is such an owner; weapons find it through their `owner` id, so
// they need no player header.
#include "base/par_gameobject.h"
#include "runtime/runtime.h"

class WeaponOwner {
  public:
    // The reserve and the cap of a weapon type's slot, or nullptr when the type is no slot.
    virtual double* ammoOf(double type) = 0;
    virtual double* ammoMaxOf(double type) = 0;
    virtual double facingSign() const = 0;  // 1 facing right, -1 left
    // The item code in the hands (0: nothing) and its sprite, drawn in place of the gun.
    virtual double carriedItem() const = 0;
    virtual int carriedItemSprite() const = 0;

  protected:
    ~WeaponOwner() = default;
};

// The owner behind an id, as a body and as a carrier; nullptr when either is missing.
inline par_gameobject* owner_body(rt::InstanceId id) {
    return rt::instance_of<par_gameobject>(id);
}
inline WeaponOwner* owner_carrier(rt::InstanceId id) {
    return dynamic_cast<WeaponOwner*>(rt::instance_get(id));
}
