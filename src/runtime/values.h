#pragma once
// Values as the game sees them: reals, the no-instance marker and the
// comparison rules that the whole game relies on.
#include <cmath>
#include <cstdint>

namespace rt {

inline constexpr int noone = -4;
inline constexpr double kEpsilon = 1e-10;

// Reals compare equal within the runtime's tolerance.
inline bool realEq(double a, double b) {
    return std::fabs(a - b) <= kEpsilon;
}
// A condition on a real holds when it is greater than 0.5.
inline bool isTrue(double v) {
    return v > 0.5;
}

using InstanceId = int;   // 100001 upwards, never reused; noone for none
using ObjectIndex = int;  // 0 upwards; a target below 100000 names an object
using Color = int;        // blue * 65536 + green * 256 + red

inline constexpr InstanceId kFirstInstanceId = 100001;

}  // namespace rt
