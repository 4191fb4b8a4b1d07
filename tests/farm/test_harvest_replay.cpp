// The golden harvest replay, played here for what it must show: a sale worth
// ten times the fruitGrowth harvested, from a new game.
#include <gtest/gtest.h>

#include "app/replay.h"
#include "support/farm_world.h"

namespace {

TEST(HarvestReplay, EndsWithMoneyTenTimesTheHarvestedFruitGrowthOverAHundred) {
    std::string error;
    const auto r =
        app::loadReplay(std::string(NA_TEST_SOURCE_DIR) + "/golden/harvest.replay", error);
    ASSERT_TRUE(r) << error;
    test::Game g({.room = r->room, .seed = r->seed});
    double harvested = -1;  // fruitGrowth of the plant in the step before it is picked
    double lastGrowth = 0;
    std::size_t next = 0;
    while (rt::world_step_count() < r->endStep) {
        app::feedReplay(*r, next, rt::world_step_count(), rt::world_input);
        g.step();
        auto* p = test::find<par_player>();
        ASSERT_TRUE(p);
        if (harvested < 0 && p->heldItem == 3) harvested = lastGrowth;
        if (auto* plant = test::find<obj_plant>()) lastGrowth = plant->fruitGrowth;
    }
    ASSERT_GT(harvested, 80) << "a ripe fruit was picked";
    EXPECT_EQ(test::count<obj_item_fruit>(), 0) << "and sold";
    auto* lc = rt::instance_first<obj_levelcontroller>();
    EXPECT_NEAR(lc->session.money(), 10 * harvested / 100, 1e-9);
    EXPECT_EQ(test::count<obj_plant>(), 1) << "the plant stands, bearing again";
}

}  // namespace
