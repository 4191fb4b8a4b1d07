// Plants: the planting test, shots, water, toughness, growth, fruit and harvests.
#include <gtest/gtest.h>

#include "farm/obj_plant.h"
#include "support/farm_world.h"
#include "weapons/par_shot.h"

namespace {

using farmtest::Farm;
using farmtest::gridAt;

TEST(Plants, PlantableOnlyStrictlyInsideTheFieldInReachAndOnAFreeCell) {
    Farm f;
    struct Case {
        const char* what;
        double mx, my;
        double dx, dy;  // the player's feet relative to the mouse, less the 16 up
        bool taken;
        double expect;
    };
    const Case cases[] = {
        {"x on the left edge", 32, 200, 0, 0, false, 0},
        {"x just inside", 32.5, 200, 0, 0, false, 1},
        {"x on the right edge", 960 - 32, 200, 0, 0, false, 0},
        {"x just inside right", 960 - 32.5, 200, 0, 0, false, 1},
        {"y on the top edge", 300, 100, 0, 0, false, 0},
        {"y just below it", 300, 100.5, 0, 0, false, 1},
        {"y on the bottom edge", 300, 512 - 32, 0, 0, false, 0},
        {"y just above it", 300, 512 - 32.5, 0, 0, false, 1},
        {"80 pixels away", 300, 200, 80, 0, false, 0},
        {"just within 80", 300, 200, 0, 79.9, false, 1},
        {"a planted cell", 300, 200, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        rt::ds_grid_clear(global.plantGrid, 0);
        if (c.taken)
            rt::ds_grid_set(global.plantGrid, static_cast<int>(c.mx) / 32,
                            static_cast<int>(c.my) / 32, 1);
        f.p->x = c.mx + c.dx;
        f.p->y = c.my + 16 + c.dy;
        rt::mouse_x = c.mx;
        rt::mouse_y = c.my;
        rt::SelfScope s(f.p);
        EXPECT_EQ(scr_check_plantable(), c.expect) << c.what;
    }
}

TEST(Plants, OneDamageOneShotKillsANewPlantAndFreesItsCellTheSameStep) {
    Farm f;
    obj_plant* plant = f.plantAt(10, 8);
    EXPECT_EQ(plant->image_yscale, 0);
    // At height 0 the plant is a line, but its mask keeps its size: the shot just above the base
    // hits.
    auto* shot = rt::create<obj_shot_enemy>(plant->x + 3, plant->y - 8, global.layerInstance);
    shot->damage = 1;
    f.g.step();
    EXPECT_EQ(test::count<obj_plant>(), 0);
    EXPECT_EQ(gridAt(10 * 32, 8 * 32), 0);
    EXPECT_EQ(test::count<obj_shot_enemy>(), 0) << "spent on the hit";
}

TEST(Plants, AShotThatIsNotSpentHurtsAgainEveryStepItOverlaps) {
    Farm f;
    obj_plant* plant = f.plantAt(10, 8);
    plant->hpMax = 4;
    plant->hp = 4;
    auto* shot = rt::create<obj_shot_player>(plant->x, plant->y - 8, global.layerInstance);
    shot->damage = 1;
    shot->destroyOnHit = 0;
    f.g.step();
    EXPECT_EQ(plant->hp, 3);
    EXPECT_EQ(plant->invulnerable, 9);  // 10, counted down in the same Begin Step
    EXPECT_LE(std::abs(plant->tilt), 20 * 0.9);
    f.g.step();
    EXPECT_EQ(plant->hp, 2);
}

TEST(Plants, WaterByNightHealsASixtiethAStepUpToToughnessWithoutGrowth) {
    Farm f;
    f.setDay(false);
    obj_plant* plant = f.plantAt(10, 8);
    plant->hpMax = 3;
    plant->hp = 2;
    f.itemAt<obj_item_water>(plant->x, plant->y);
    f.g.step();
    EXPECT_NEAR(plant->hp, 2 + 1.0 / 60, 1e-12);
    f.g.step(59);
    EXPECT_NEAR(plant->hp, 3, 1e-9);
    f.g.step(10);
    EXPECT_EQ(plant->hp, 3);
    EXPECT_EQ(plant->plantGrowth, 0);
    EXPECT_EQ(plant->hpIncTimer, 360) << "the toughness clock stands still by night";
}

TEST(Plants, ToughnessRisesEverySecSixOnceGrownTwiceAsFastWhileGrowingNeverAboveFour) {
    struct Case {
        double growth;
        int stepsPerRise;
    };
    for (Case c : {Case{100, 360}, Case{0, 181}}) {
        Farm f;
        obj_plant* plant = f.plantAt(10, 8);
        plant->plantGrowth = c.growth;
        f.g.step(c.stepsPerRise - 1);
        EXPECT_EQ(plant->hpMax, 1) << c.growth;
        f.g.step();
        EXPECT_EQ(plant->hpMax, 2) << c.growth;
        EXPECT_EQ(plant->hp, 2) << c.growth;
        f.g.step(c.stepsPerRise * 10);
        EXPECT_EQ(plant->hpMax, 4) << c.growth;
        EXPECT_EQ(plant->hp, 4) << c.growth;
    }
}

TEST(Plants, HeightFollowsGrowthButNeverPassesOneAndAQuarter) {
    Farm f;
    obj_plant* plant = f.plantAt(10, 8);
    struct Case {
        double growth, yscale;
    };
    // Grown plants stop growing, so the scale is the growth they were given.
    for (Case c : {Case{50, 0.50015}, Case{100, 1}, Case{120, 1.2}, Case{400, 1.25}}) {
        plant->plantGrowth = c.growth;
        f.g.step();
        EXPECT_NEAR(plant->image_yscale, c.yscale, 1e-9) << c.growth;
    }
}

// (Growing, the clock runs down by two a day step and the rise comes on the step after it reaches
// 0.) Day steps until the plant is grown, and then until its fruit is ripe.
struct Timetable {
    int grown = 0, ripe = 0;
};
Timetable timetable(bool watered) {
    Farm f;
    obj_plant* plant = f.plantAt(10, 8);
    obj_item_water* water = nullptr;
    Timetable t;
    for (int s = 1; s <= 20000 && t.ripe == 0; ++s) {
        if (watered && (!water || !water->alive()))
            water = f.itemAt<obj_item_water>(plant->x, plant->y);
        if (water && watered) water->dryTime = 1000;  // kept wet
        f.g.step();
        if (t.grown == 0 && plant->plantGrowth >= 100) {
            t.grown = s;
            watered = false;  // water does not speed the fruit; dry from here on
            if (water) rt::instance_destroy(water);
            water = nullptr;
        }
        if (plant->containedItem == 3) t.ripe = s - t.grown;
    }
    return t;
}

TEST(Plants, GrowthTimetableDryAndInWater) {
    const Timetable dry = timetable(false);
    EXPECT_EQ(dry.grown, 6667);
    // The fruit's first growth is in the step the plant is grown; it passes 80 on its 5334th.
    EXPECT_EQ(dry.ripe, 5333);
    const Timetable wet = timetable(true);
    EXPECT_EQ(wet.grown, 1667);
    EXPECT_EQ(wet.ripe, 5333);
}

TEST(Plants, NightsStopGrowthAndTheToughnessClock) {
    Farm f;
    f.setDay(false);
    obj_plant* plant = f.plantAt(10, 8);
    plant->plantGrowth = 100;
    plant->fruitGrowth = 50;
    f.g.step(600);
    EXPECT_EQ(plant->fruitGrowth, 50);
    EXPECT_EQ(plant->hpMax, 1);
}

TEST(Plants, AHarvestTakesTheFruitAtOnceByNightAndByDay) {
    // By night the plant does not recompute containedItem, so the harvest itself
    // must clear it: no second, worthless fruit from a plant that shows none.
    for (bool day : {false, true}) {
        Farm f;
        obj_plant* plant = f.plantAt(14, 8);
        plant->plantGrowth = 100;
        plant->fruitGrowth = 92;
        f.g.step();  // a day step makes it ripe
        ASSERT_EQ(plant->containedItem, 3);
        f.setDay(day);
        f.standAt(plant->x, plant->y + 30, plant->x, plant->y - 10);
        f.rightClick(plant->x, plant->y - 10);
        EXPECT_EQ(f.p->heldItem, 3) << day;
        EXPECT_NEAR(f.p->heldItemValue, 0.92015, 1e-9) << day;
        EXPECT_EQ(plant->containedItem, 0) << day;
        // Reset by the harvest; by day the new fruit has grown its first step since.
        EXPECT_NEAR(plant->fruitGrowth, day ? 0.015 : 0, 1e-12);
        EXPECT_EQ(f.p->gunEquipped, 0) << "taking holsters";
        f.p->heldItem = 0;  // hands emptied without a throw
        f.rightClick(plant->x, plant->y - 10);
        EXPECT_EQ(f.p->heldItem, 0) << day;
        EXPECT_EQ(test::count<obj_plant>(), 1) << "the plant stays";
    }
}

TEST(Plants, AnUnripePlantGivesNothingAndLosesItsFruit) {
    Farm f;
    obj_plant* plant = f.plantAt(14, 8);
    plant->plantGrowth = 100;
    plant->fruitGrowth = 60;
    f.standAt(plant->x, plant->y + 30, plant->x, plant->y - 10);
    f.rightClick(plant->x, plant->y - 10);
    EXPECT_EQ(f.p->heldItem, 0);
    EXPECT_NEAR(plant->fruitGrowth, 0.015, 1e-12) << "reset, then one day step of growth";
}

TEST(Plants, StandingOnAPlantSlowsThePlayer) {
    Farm f;
    obj_plant* plant = f.plantAt(14, 8);  // a new one: its mask keeps its size at height 0
    f.p->x = plant->x;
    f.p->y = plant->y;
    f.g.step();
    EXPECT_EQ(f.p->moveSpeed, 1);
}

}  // namespace
