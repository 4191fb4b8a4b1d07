// Seeds, water and fruit: taking, carrying, planting, throwing, selling, the barrel and the boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/audio.h"
#include "support/farm_world.h"
#include "weapons/par_playerweapon.h"

namespace {

using farmtest::Farm;
using farmtest::gridAt;

template <class T>
T* box() {
    return test::find<T>();
}

// The player at the foot of the fence below a box, pointing at the box's middle.
void pointAtBox(Farm& f, const par_gameobject& b) {
    // Aims at the middle of the collision box rather than at the instance's origin, which need not
    // lie inside the area that the pointer has to hit.
    const rt::BBox bb = b.bbox();
    f.standAt(b.x, 116, b.x, (bb.top + bb.bottom) / 2);
}

TEST(Items, TheFixedBoxesStandWithinReachOfTheFieldsTopEdge) {
    Farm f;
    const par_gameobject* boxes[] = {box<obj_seedbox>(), box<obj_waterbarrel>(),
                                     box<obj_sellbox>()};
    for (const par_gameobject* b : boxes) {
        ASSERT_TRUE(b);
        pointAtBox(f, *b);
        f.g.step();
        bool canTake = false;
        // scr_item_pointer_target works on the current instance, so the player is put in scope
        // first. It returns the thing pointed at and reports through canTake whether it may be
        // taken.
        rt::SelfScope s(f.p);
        EXPECT_EQ(scr_item_pointer_target(canTake), b->id) << rt::object_get_name(b->object_index);
        EXPECT_TRUE(canTake) << rt::object_get_name(b->object_index);
    }
    EXPECT_GT(box<obj_sellbox>()->bbox().bottom, 116 + 6)
        << "a fruit resting on the top edge lies in it";
}

TEST(Items, TheSeedBoxGivesSeedsWithoutEnd) {
    Farm f;
    auto* sb = box<obj_seedbox>();
    for (int i = 0; i < 3; ++i) {
        pointAtBox(f, *sb);
        f.rightClick(sb->x, sb->bbox().top + 10);
        EXPECT_EQ(f.p->heldItem, 1) << i;
        EXPECT_EQ(f.p->heldItemSprite, rt::sprite_find("spr_seedbag"));
        // Taking something puts the weapon away, so nothing is left equipped while the hands are
        // full.
        EXPECT_EQ(f.p->gunEquipped, 0);
        // Out of the field: the seed is thrown, and lands as an item to take again.
        f.rightClick(sb->x, 20);
        EXPECT_EQ(f.p->heldItem, 0);
    }
    // Each round throws its seed away and so empties the hands for the next. Three seeds on the
    // ground and the one box still standing show that the box is not used up.
    EXPECT_EQ(test::count<obj_item_seed>(), 3);
    EXPECT_EQ(test::count<obj_seedbox>(), 1);
}

TEST(Items, ASeedIsPlantedInTheCellUnderTheMouseOnlyWhereItMay) {
    struct Case {
        const char* what;
        double mx, my;
        bool taken;
        // Plants and seeds left after the click. A refused planting throws the seed instead, so
        // the hands are empty in every case and the seed turns up as an item.
        int plants, seeds;
    };
    // clang-format off
    const Case cases[] = {
        {"a free cell in reach", 500, 280, false, 1, 0},
        {"a planted cell", 500, 280, true, 1, 1},  // the plant already there
        {"out of reach", 600, 280, false, 0, 1},
        {"the top band", 500, 90, false, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        Farm f;
        // Puts a real plant in cell (15, 8), the one under the mouse, which is why the planted
        // case expects one plant without a new planting.
        if (c.taken) f.plantAt(500 / 32, 280 / 32);
        f.standAt(500, 300, c.mx, c.my);
        f.p->heldItem = 1;
        f.rightClick(c.mx, c.my);
        EXPECT_EQ(f.p->heldItem, 0) << c.what;
        EXPECT_EQ(test::count<obj_plant>(), c.plants) << c.what;
        EXPECT_EQ(test::count<obj_item_seed>(), c.seeds) << c.what;
        if (c.plants && !c.taken) {
            auto* plant = test::find<obj_plant>();
            // The plant stands at the centre of its cell, not at the click: (500, 280) lies in
            // cell (15, 8), whose centre is (496, 272).
            EXPECT_EQ(plant->x, 15 * 32 + 16) << c.what;
            EXPECT_EQ(plant->y, 8 * 32 + 16) << c.what;
            EXPECT_EQ(gridAt(500, 280), 1) << c.what;
        }
    }
}

TEST(Items, AThrownItemSlidesToTheMouseAndLandsAfter58Steps) {
    struct Case {
        double mx, my, restX, restY;
    };
    // 20 x v: to the mouse when it is nearer than 200 pixels; on the player's feet when it is on
    // them.
    for (Case c :
         {Case{580, 300, 580, 300}, Case{480, 300, 480, 300}, Case{480, 100 + 400, 480, 476}}) {
        Farm f;
        f.standAt(480, 300, c.mx, c.my);
        f.p->heldItem = 2;
        f.rightClick(c.mx, c.my);
        auto* w = test::find<obj_item_water>();
        ASSERT_TRUE(w);
        // With a friction of 0.95 a starting speed v covers v / (1 - 0.95) = 20 v in all. A throw
        // over 100 pixels therefore starts at 5 pixels a step.
        EXPECT_EQ(w->pushFriction, 0.95);
        // The right click has already run one step, so these 56 make 57 and the single step after
        // them is the 58th.
        f.g.step(56);
        EXPECT_GT(w->z, 0) << "still flying";
        f.g.step();
        EXPECT_EQ(w->z, 0) << "landed on the 58th step";
        // By now 0.95 to the 300th has shrunk the slide to almost nothing, so the position can be
        // compared with the final resting place.
        f.g.step(300);
        EXPECT_NEAR(w->x, c.restX, 1.5) << c.mx << "," << c.my;
        EXPECT_NEAR(w->y, c.restY, 1.5) << c.mx << "," << c.my;
    }
}

// Throws a carried fruit of `value` from (px, py) at (mx, my) and lets it come to rest.
struct Sale {
    bool sold = false, soldInFlight = false;
};
// Returns as soon as the fruit disappears, or after 200 steps with sold still false. The field
// should hold no other fruit, because the search takes the first one and a sale is recognised by
// the count reaching zero.
Sale throwFruit(Farm& f, double px, double py, double mx, double my, double value) {
    f.standAt(px, py, mx, my);
    f.p->heldItem = 3;
    f.p->heldItemValue = value;
    f.rightClick(mx, my);
    auto* fruit = test::find<obj_item_fruit>();
    Sale s;
    if (!fruit) {
        ADD_FAILURE() << "no fruit thrown";
        return s;
    }
    EXPECT_EQ(fruit->value, value);
    for (int i = 0; i < 200 && !s.sold; ++i) {
        // Height and vertical speed are read before the step because a sold fruit no longer exists
        // afterwards.
        const double zBefore = fruit->z, jumpBefore = fruit->jump;
        f.g.step();
        s.sold = test::count<obj_item_fruit>() == 0;
        // The step that brings it down may sell it; any earlier one may not.
        s.soldInFlight = s.sold && zBefore + jumpBefore > 0;
    }
    return s;
}

TEST(Items, AFruitSellsOnTheSellBoxForTenTimesItsValue) {
    struct Case {
        const char* what;
        double value, money;
    };
    for (Case c :
         {Case{"a harvested fruit of 92", 0.92, 9.2}, Case{"one taken from the ground", 0, 0}}) {
        Farm f;
        auto* sb = box<obj_sellbox>();
        // Sixty pixels across and eighty up make a throw of 100 pixels, within the 200 limit, so
        // the fruit comes down at the point aimed at.
        const Sale s = throwFruit(f, sb->x - 60, 200, sb->x, 120, c.value);
        EXPECT_TRUE(s.sold) << c.what;
        EXPECT_FALSE(s.soldInFlight) << c.what;
        EXPECT_NEAR(f.lc->session.money(), c.money, 1e-9) << c.what;
    }
}

TEST(Items, AFruitIsSoldOnlyComingToRestOnTheBox) {
    struct Case {
        const char* what;
        double mx;
        bool sold;
    };
    // A box in the open field, to throw over and beside.
    // clang-format off
    const Case cases[] = {
        {"onto it", 500, true},
        {"over it", 800, false},  // slides 200 pixels, passing over the box in the air
        {"beside it", 550, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Farm f;
        rt::create<obj_sellbox>(500, 316, global.layerInstance);
        const Sale s = throwFruit(f, 380, 300, c.mx, 300, 1);
        EXPECT_EQ(s.sold, c.sold) << c.what;
        EXPECT_FALSE(s.soldInFlight) << c.what;
        EXPECT_NEAR(f.lc->session.money(), c.sold ? 10 : 0, 1e-9) << c.what;
    }
}

TEST(Items, AFruitTakenFromTheGroundIsCarriedWorthNothing) {
    Farm f;
    auto* fruit = f.itemAt<obj_item_fruit>(500, 300);
    fruit->value = 0.9;
    f.standAt(480, 300, 500, 300);
    f.rightClick(500, 300);
    EXPECT_EQ(test::count<obj_item_fruit>(), 0);
    EXPECT_EQ(f.p->heldItem, 3);
    // The fruit lay there with a value of 0.9, but picking it up does not carry that over. Only a
    // fruit harvested from the plant keeps a worth, so this one would sell for nothing.
    EXPECT_EQ(f.p->heldItemValue, 0);
    EXPECT_EQ(f.p->heldItemSprite, rt::sprite_find("spr_item_fruit"));
}

TEST(Items, AFruitOnABoxIsTakenBeforeTheBoxAndTheBoxIsNotHighlighted) {
    Farm f;
    auto* sb = box<obj_seedbox>();
    auto* fruit = f.itemAt<obj_item_fruit>(sb->x, sb->y - 10);
    fruit->keepInBounds = 0;  // in the field it could not lie up there
    f.standAt(sb->x, 116, fruit->x, fruit->y);
    // One step lets the highlights settle for the new pointer position before they are read.
    f.g.step();
    bool canTake = false;
    {
        rt::SelfScope s(f.p);
        EXPECT_EQ(scr_item_pointer_target(canTake), fruit->id);
    }
    EXPECT_TRUE(canTake);
    EXPECT_EQ(sb->selected, 0);
    EXPECT_EQ(fruit->selected, 0) << "a fruit in reach is not highlighted";
}

TEST(Items, PointingHighlightsAThingButTakesOnlyWithin75PixelsAndEmptyHands) {
    struct Case {
        double dist;
        double held;
        bool canTake;
    };
    // The limit is exclusive: 74.9 pixels is in reach and exactly 75 is not. In the last case
    // distance is no obstacle, but the hands already hold water.
    for (Case c : {Case{74.9, 0, true}, Case{75, 0, false}, Case{20, 2, false}}) {
        Farm f;
        auto* seed = f.itemAt<obj_item_seed>(400, 300);
        f.standAt(400 + c.dist, 300, 400, 300);
        f.p->heldItem = c.held;
        f.g.step();
        f.p->x = 400 + c.dist;  // the step may have walked the player a hair
        bool canTake = false;
        rt::SelfScope s(f.p);
        // The target is returned even when it cannot be taken, so callers must look at canTake
        // before acting on the id.
        EXPECT_EQ(scr_item_pointer_target(canTake), seed->id);
        EXPECT_EQ(canTake, c.canTake) << c.dist << " " << c.held;
        EXPECT_EQ(seed->selected, 1);
    }
}

TEST(Items, TheBarrelIsEmptyForSecThreeAfterWaterIsTakenAndAClickStillHolsters) {
    Farm f;
    auto* barrel = box<obj_waterbarrel>();
    f.g.step();
    EXPECT_EQ(barrel->containedItem, 2);
    EXPECT_EQ(barrel->sprite_index, rt::sprite_find("spr_barrel_full"));
    pointAtBox(f, *barrel);
    f.rightClick(barrel->x, (barrel->bbox().top + barrel->bbox().bottom) / 2);
    EXPECT_EQ(f.p->heldItem, 2);
    EXPECT_EQ(f.p->heldItemSprite, rt::sprite_find("spr_water_can"));
    EXPECT_EQ(barrel->sprite_index, rt::sprite_find("spr_barrel_empty"))
        << "empty from the next step";
    // Empties the hands and draws a weapon again, so that the second click can show both results:
    // no water from the empty barrel, and the weapon put away all the same.
    f.p->heldItem = 0;
    f.p->gunEquipped = 2;
    f.rightClick(barrel->x, (barrel->bbox().top + barrel->bbox().bottom) / 2);
    EXPECT_EQ(f.p->heldItem, 0) << "empty: nothing to take";
    EXPECT_EQ(f.p->gunEquipped, 0) << "still holsters";
    // Emptied in the Begin Step of step 1; full again on step sec(3) + 1.
    f.g.step(180 - 2);
    EXPECT_EQ(barrel->containedItem, 0);
    f.g.step();
    EXPECT_EQ(barrel->containedItem, 2);
    EXPECT_EQ(barrel->sprite_index, rt::sprite_find("spr_barrel_full"));
}

// Made after the water, so its Step runs after the water's in the same step:
// it sees the water's last alpha before the runtime frees the destroyed instance.
class test_water_watcher final : public rt::Instance {
  public:
    static rt::ObjectIndex objectIndex() {
        // A function-local static registers the class on the first call only, and later calls
        // return the same index.
        static const rt::ObjectIndex idx = rt::object_register(
            "test_water_watcher", rt::noone, &rt::makeInstance<test_water_watcher>);
        return idx;
    }
    obj_item_water* water = nullptr;
    double lastAlpha = -1;
    bool sawItGo = false;
    void step() override {
        // Once the water is seen to be gone the pointer is never read again, because the runtime
        // frees the instance after that step.
        if (!water || sawItGo) return;
        lastAlpha = water->image_alpha;
        sawItGo = !water->alive();
    }
};

TEST(Items, WaterFadesFromOneToZeroAndGoesInTheStepItReachesZero) {
    Farm f;
    auto* w = f.itemAt<obj_item_water>(400, 300);
    auto* watcher = static_cast<test_water_watcher*>(
        rt::instance_get(rt::instance_create_depth(0, 0, 0, test_water_watcher::objectIndex())));
    watcher->water = w;
    const rt::InstanceId id = w->id;
    EXPECT_EQ(w->image_alpha, 1);
    // Half the alpha is gone after 600 steps, so the water loses 1/1200 a step. After 1199 steps
    // 1/1200 is left, and the 1200th brings it to 0.
    f.g.step(600);
    EXPECT_NEAR(w->image_alpha, 0.5, 1e-12);
    f.g.step(599);
    ASSERT_TRUE(rt::instance_exists(id));
    EXPECT_NEAR(w->image_alpha, 1.0 / 1200, 1e-12);
    f.g.step();
    EXPECT_FALSE(rt::instance_exists(id));
    EXPECT_TRUE(watcher->sawItGo);
    EXPECT_EQ(watcher->lastAlpha, 0) << "fully faded in the step it goes";
}

TEST(Items, TakingWaterFromTheGroundGivesNothingButDestroysItAndHolsters) {
    Farm f;
    f.itemAt<obj_item_water>(450, 300);
    f.standAt(480, 300, 450, 300);
    f.rightClick(450, 300);
    EXPECT_EQ(test::count<obj_item_water>(), 0);
    EXPECT_EQ(f.p->heldItem, 0);
    EXPECT_EQ(f.p->gunEquipped, 0);
    // Holstering remembers the weapon that was drawn, even though this click put nothing in the
    // hands.
    EXPECT_EQ(f.p->gunEquippedLast, 2);
}

TEST(Items, AThrowAtNightDrawsTheWeaponAgainAPlantingDoesNot) {
    struct Case {
        bool day;
        double held, mx;
        double gunEquipped;
    };
    // Water thrown by night, water thrown by day, and a seed planted by night. The seed is aimed
    // at a free cell within reach, so it is planted and not thrown.
    for (Case c : {Case{false, 2, 540, 2}, Case{true, 2, 540, 0}, Case{false, 1, 500, 0}}) {
        Farm f;
        f.setDay(c.day);
        f.standAt(500, 300, c.mx, 280);
        f.p->gunEquipped = 0;
        f.p->heldItem = c.held;
        f.rightClick(c.mx, 280);
        EXPECT_EQ(f.p->gunEquipped, c.gunEquipped) << c.day << " " << c.held;
        if (c.gunEquipped) {
            // The player's number and the weapon's own flag have to agree, so the weapon in slot 2
            // must be marked as equipped too.
            auto* w = fixture::weaponIn<par_playerweapon>(f.p, 2);
            EXPECT_EQ(w->equipped, 1);
        }
    }
}

}  // namespace
