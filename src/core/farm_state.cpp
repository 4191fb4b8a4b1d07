#include "core/farm_state.h"

#include "runtime/runtime.h"
#include "runtime/values.h"

namespace {
rt::ObjectIndex gHolder = rt::noone;
FarmState* (*gStateOf)(rt::Instance&) = nullptr;
}  // namespace

bool FarmState::day() const {
    return rt::isTrue(isDay);
}

// Read without watching the holder, as instance_find would: the state holds no
// position or mask, so nothing a collision grid keeps can change through it.
// Asked many times a step.
FarmState* farm_state() {
    if (!gStateOf) return nullptr;
    for (rt::Instance* holder : rt::instances_of(gHolder))
        if (holder->alive()) return gStateOf(*holder);
    return nullptr;
}

void farm_state_holder(rt::ObjectIndex holder, FarmState* (*stateOf)(rt::Instance&)) {
    gHolder = holder;
    gStateOf = stateOf;
}

rt::ObjectIndex farm_state_holder() {
    return gHolder;
}
