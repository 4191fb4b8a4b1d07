#include "base/carrier.h"

#include "base/par_gameobject.h"
#include "runtime/runtime.h"

Carrier* carrier_of(rt::InstanceId id) {
    return dynamic_cast<Carrier*>(rt::instance_get(id));
}

// Asked once a crate fixes its offer, not every step: a scan is cheap enough.
Carrier* first_carrier() {
    for (rt::Instance* i : rt::instances_of(par_gameobject::objectIndex()))
        if (i->alive())
            if (auto* c = dynamic_cast<Carrier*>(i)) return c;
    return nullptr;
}
