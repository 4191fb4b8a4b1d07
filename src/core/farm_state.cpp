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

FarmState* farm_state() {
    rt::Instance* holder = rt::instance_find(gHolder, 0);
    return holder && gStateOf ? gStateOf(*holder) : nullptr;
}

void farm_state_holder(rt::ObjectIndex holder, FarmState* (*stateOf)(rt::Instance&)) {
    gHolder = holder;
    gStateOf = stateOf;
}

rt::ObjectIndex farm_state_holder() {
    return gHolder;
}
