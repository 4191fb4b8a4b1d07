#include <gtest/gtest.h>

#include "app/pacer.h"

TEST(FramePacer, SixtyStepsASecondWithoutDriftAndLimitedCatchUp) {
    FramePacer p(60, 4);
    p.start(0);
    long steps = 0;
    // Ten simulated minutes polled at an uneven 1 to 9 ms: no drift.
    double t = 0;
    for (int i = 0; t < 600; ++i) {
        steps += p.due(t);
        t += 0.001 * (1 + i % 9);
    }
    EXPECT_NEAR(steps, 600 * 60, 2);
    // A two-second stall catches up by at most four steps plus the one due now.
    int after = p.due(t + 2.0);
    EXPECT_GE(after, 1);
    EXPECT_LE(after, 5);
    EXPECT_EQ(p.due(t + 2.0), 0);
    EXPECT_GT(p.secondsUntilNext(t + 2.0), 0);
}
