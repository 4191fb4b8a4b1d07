#pragma once
// Durations in steps: sec(n) is n seconds at the room speed; timer(t) is one
// step of a count-down that stops at 0.
#include <algorithm>

#include "runtime/runtime.h"

inline double sec(double seconds) {
    return seconds * rt::room_speed;
}
inline double timer(double value) {
    return std::max(0.0, value - 1);
}
