// Projectiles: lifetime, the blocked strip, leaving the room, and the impact they leave.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "weapons/obj_shot_impact.h"
#include "weapons/par_shot.h"

namespace {

obj_shot_player* shotAt(double x, double y, double speed = 0, double direction = 0) {
    if (global.layerInstance == rt::noone) global.layerInstance = rt::layer_get_id("Instances");
    auto* s = rt::create<obj_shot_player>(x, y, global.layerInstance);
    s->speed = speed;
    s->direction = direction;
    return s;
}

TEST(Projectiles, StartWithTheirDefaults) {
    test::Game g({.room = "room_farm"});
    obj_shot_player* s = shotAt(500, 300);
    EXPECT_EQ(s->hp, 1);
    EXPECT_EQ(s->damage, 1);
    EXPECT_EQ(s->push, 2);
    EXPECT_EQ(s->lifetime, 9999);
    EXPECT_EQ(s->destroyOnHit, 1);
    EXPECT_EQ(s->drawScript, nullptr);
    EXPECT_EQ(s->hasImpact, 1);
    EXPECT_EQ(rt::sprite_get_name(s->sprite_index), "spr_shot_bullet");
    auto* e = rt::create<obj_shot_enemy>(500, 300, global.layerInstance);
    EXPECT_EQ(rt::sprite_get_name(e->sprite_index), "spr_shot_enemy");
    EXPECT_TRUE(rt::object_is_ancestor(e->object_index, par_shot::objectIndex()));
}

TEST(Projectiles, DieInEndStepFloorOfLifetimeWithAnImpact) {
    const struct {
        double lifetime;
        int diesInStep;
    } cases[] = {{5, 5}, {7.6, 7}, {1, 1}, {1.9, 1}, {0.5, 1}, {15, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lifetime);
        test::Game g({.room = "room_farm"});
        obj_shot_player* s = shotAt(500, 300, 3, 0);
        s->lifetime = c.lifetime;
        const rt::InstanceId id = s->id;
        g.step(c.diesInStep - 1);
        ASSERT_TRUE(rt::instance_exists(id));
        const int impacts = test::count<obj_shot_impact>();
        g.step();
        EXPECT_FALSE(rt::instance_exists(id));
        ASSERT_EQ(test::count<obj_shot_impact>(), impacts + 1);
        // Where the projectile was in its last End Step, after that step's move.
        auto* imp = test::find<obj_shot_impact>(impacts);
        EXPECT_NEAR(imp->x, 500 + 3 * c.diesInStep, 1e-9);
        EXPECT_EQ(imp->y, 300);
    }
}

TEST(Projectiles, WithoutImpactLeaveNothing) {
    test::Game g({.room = "room_farm"});
    obj_shot_player* s = shotAt(500, 300);
    s->lifetime = 5;
    s->hasImpact = 0;
    g.step(5);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    EXPECT_EQ(test::count<obj_shot_impact>(), 0);
}

TEST(Projectiles, ASpentProjectileGoesInItsEndStep) {
    test::Game g({.room = "room_farm"});
    obj_shot_player* s = shotAt(500, 300);
    s->hp = 0;
    g.step();
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    EXPECT_EQ(test::count<obj_shot_impact>(), 1);
}

TEST(Projectiles, TheBlockedStripHasOpenBorders) {
    const struct {
        double x, y;
        bool dies;
    } cases[] = {
        {500, 75, true},   {289, 75, true},    {735, 75, true},  {500, 75.9, true},
        {288, 75, false},  {736, 75, false},   {500, 76, false}, {287, 40, false},
        {737, 40, false},  {500, 200, false},  {300, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        test::Game g({.room = "room_farm"});
        obj_shot_player* s = shotAt(c.x, c.y);
        const rt::InstanceId id = s->id;
        g.step();
        EXPECT_EQ(rt::instance_exists(id), !c.dies);
        EXPECT_EQ(test::count<obj_shot_impact>(), c.dies ? 1 : 0);
    }
}

TEST(Projectiles, LeavingTheRoomLeavesNoImpact) {
    const struct {
        double x, y, direction;
    } cases[] = {{950, 300, 0}, {10, 300, 180}, {100, 505, 270}, {100, 90, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        test::Game g({.room = "room_farm"});
        obj_shot_player* s = shotAt(c.x, c.y, 20, c.direction);
        const rt::InstanceId id = s->id;
        g.step(10);
        EXPECT_FALSE(rt::instance_exists(id));
        EXPECT_EQ(test::count<obj_shot_impact>(), 0);
    }
}

TEST(Impact, StretchesFadesAndGoesInItsHundredAndFourthDraw) {
    test::Game g({.room = "room_farm"});
    auto* imp = rt::create<obj_shot_impact>(400, 300, global.layerInstance);
    const rt::InstanceId id = imp->id;
    EXPECT_EQ(imp->image_yscale, 1.5);
    EXPECT_EQ(imp->image_xscale, 1);
    EXPECT_GE(imp->image_angle, 0);
    EXPECT_LT(imp->image_angle, 360);
    g.step();
    EXPECT_NEAR(imp->image_yscale, 1.5 * 1.05, 1e-12);
    EXPECT_NEAR(imp->image_xscale, 1.01, 1e-12);
    EXPECT_NEAR(imp->image_alpha, 0.8, 1e-12);
    g.step(102);
    ASSERT_TRUE(rt::instance_exists(id));
    g.step();
    EXPECT_FALSE(rt::instance_exists(id));
}

}  // namespace
