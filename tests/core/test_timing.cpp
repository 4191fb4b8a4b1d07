/*
 * Checks that seconds become steps at 60 a second, and that a timer loses one per call but stops
 * at zero.
 */
#include <gtest/gtest.h>

#include "core/timing.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

TEST(Timing, SecAndTimer) {
    test::Game g;
    EXPECT_EQ(rt::room_speed, 60);
    EXPECT_EQ(sec(0), 0);
    EXPECT_EQ(sec(0.5), 30);
    EXPECT_EQ(sec(180), 10800);
    struct Case {
        double in, out;
    };
    // A timer below 1 goes to 0, not negative: 0.5 gives 0, while 7.6 keeps its fraction as 6.6.
    for (Case c : {Case{3, 2}, Case{1, 0}, Case{0, 0}, Case{0.5, 0}, Case{-2, 0}, Case{7.6, 6.6}})
        EXPECT_DOUBLE_EQ(timer(c.in), c.out) << c.in;
}

}  // namespace
