// The state the features share: found only while a farm game runs, and the
// money moved only by earn and spend.
#include <gtest/gtest.h>

#include "core/farm_state.h"
#include "game/obj_levelcontroller.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

// The inner scope ends the menu game before the farm game is built, so the two never overlap.
TEST(FarmState, IsTheLevelControllersAndOnlyWhileItExists) {
    {
        test::Game menu;
        EXPECT_EQ(farm_state(), nullptr) << "the menu has no farm";
    }
    test::Game g({.room = "room_farm"});
    auto* lc = test::find<obj_levelcontroller>();
    ASSERT_NE(lc, nullptr);
    FarmState* farm = farm_state();
    // The controller is itself the farm state, not a holder of a pointer to one, so its address is
    // compared after the cast to FarmState.
    ASSERT_EQ(farm, static_cast<FarmState*>(lc));
    farm->earn(12.5);
    EXPECT_DOUBLE_EQ(lc->money, 12.5);
    // No step runs between the destroy and the next check, so the lookup must stop finding the
    // controller at once.
    rt::instance_destroy(lc);
    EXPECT_EQ(farm_state(), nullptr) << "gone with its holder, within the step";
}

TEST(FarmState, SpendTakesThePriceOnlyWhenTheMoneyCoversIt) {
    struct Case {
        double money, price;
        bool paid;
        double left;
    };
    // A price equal to the money is paid and leaves 0; 24.9 against 25 is refused and stays 24.9.
    for (Case c : {Case{50, 25, true, 25}, Case{25, 25, true, 0}, Case{24.9, 25, false, 24.9},
                   Case{0, 0, true, 0}}) {
        FarmState f;
        f.money = c.money;
        EXPECT_EQ(f.spend(c.price), c.paid) << c.money << " for " << c.price;
        EXPECT_DOUBLE_EQ(f.money, c.left) << c.money << " for " << c.price;
    }
}

}  // namespace
