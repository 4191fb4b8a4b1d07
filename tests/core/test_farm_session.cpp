// The state the features share: found only while a farm game runs, the money
// moved only by earn and spend, each counted once in the run's statistics.
#include <gtest/gtest.h>

#include "core/farm_session.h"
#include "core/run_stats.h"
#include "game/obj_levelcontroller.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

TEST(FarmSession, IsTheLevelControllersAndOnlyWhileItExists) {
    {
        test::Game menu;
        EXPECT_EQ(farm_session(), nullptr) << "the menu has no farm";
    }
    test::Game g({.room = "room_farm"});
    auto* lc = test::find<obj_levelcontroller>();
    ASSERT_NE(lc, nullptr);
    FarmSession* farm = farm_session();
    ASSERT_EQ(farm, &lc->session);
    farm->earn(12.5, Earning::grant);
    EXPECT_DOUBLE_EQ(lc->session.money(), 12.5);
    rt::instance_destroy(lc);
    EXPECT_EQ(farm_session(), nullptr) << "gone with its holder, within the step";
}

TEST(FarmSession, SpendTakesThePriceOnlyWhenTheMoneyCoversIt) {
    struct Case {
        double money, price;
        bool paid;
        double left;
    };
    for (Case c : {Case{50, 25, true, 25}, Case{25, 25, true, 0}, Case{24.9, 25, false, 24.9},
                   Case{0, 0, true, 0}}) {
        FarmSession f;
        f.earn(c.money, Earning::grant);
        EXPECT_EQ(f.spend(c.price, Spending::health), c.paid) << c.money << " for " << c.price;
        EXPECT_DOUBLE_EQ(f.money(), c.left) << c.money << " for " << c.price;
    }
}

// Each amount enters the statistics once, where it moves; a refused purchase and
// a grant enter none.
TEST(FarmSession, EarningAndSpendingFeedTheStatistics) {
    FarmSession f;
    f.open();
    f.earn(5, Earning::kill);
    f.earn(5, Earning::kill);
    f.earn(8, Earning::sale);
    f.earn(1000, Earning::grant);
    EXPECT_TRUE(f.spend(50, Spending::health));
    EXPECT_TRUE(f.spend(25, Spending::ammo));
    EXPECT_FALSE(f.spend(5000, Spending::weapon));
    const RunStats& s = run_stats();
    EXPECT_EQ(s.killMoney, 10);
    EXPECT_EQ(s.fruitSold, 1);
    EXPECT_EQ(s.fruitMoney, 8);
    EXPECT_EQ(s.spent[static_cast<std::size_t>(Spending::health)], 50);
    EXPECT_EQ(s.bought[static_cast<std::size_t>(Spending::ammo)], 1);
    EXPECT_EQ(s.bought[static_cast<std::size_t>(Spending::weapon)], 0);
    EXPECT_EQ(f.money(), 943);
    f.close();
    EXPECT_EQ(farm_session(), nullptr);
}

}  // namespace
