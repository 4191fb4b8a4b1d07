#pragma once
// A weapon's owner, found through the weapon's `owner` id: the body it sits on
// and the carrier (base/carrier.h) whose ammunition, facing and hands it uses,
// so the weapons need no player header.
#include "base/carrier.h"
#include "base/par_gameobject.h"
#include "runtime/runtime.h"

// The owner behind an id, as a body and as a carrier; nullptr when either is missing.
inline par_gameobject* owner_body(rt::InstanceId id) {
    return rt::instance_of<par_gameobject>(id);
}
inline Carrier* owner_carrier(rt::InstanceId id) {
    return carrier_of(id);
}
