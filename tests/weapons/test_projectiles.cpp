// Projectiles: lifetime, the blocked strip, leaving the room, and the impact they leave.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game.h"
#include "game/obj_levelcontroller.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "support/farm_session_edit.h"
#include "weapons/obj_shot_impact.h"
#include "weapons/par_shot.h"

namespace {

// Follows projectiles from creation to removal in a running room and counts the impact objects
// they leave. shotAt makes a player shot, standing still unless given a speed, and first fills in
// global.layerInstance if it is unset; later creations in the same test reuse that layer. Tests
// that expect a shot to vanish keep its id, because the pointer must not be read once the instance
// is gone. The last part draws enemy shots over a night field and judges them from the pixels of a
// screenshot.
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
    // With a default this long, a shot ends by age only where a test or a pattern sets a shorter
    // lifetime.
    EXPECT_EQ(s->lifetime, 9999);
    EXPECT_EQ(s->destroyOnHit, 1);
    EXPECT_EQ(s->drawScript, nullptr);
    EXPECT_EQ(s->hasImpact, 1);
    EXPECT_EQ(rt::sprite_get_name(s->sprite_index), "spr_shot_bullet");
    auto* e = rt::create<obj_shot_enemy>(500, 300, global.layerInstance);
    EXPECT_EQ(rt::sprite_get_name(e->sprite_index), "spr_shot_enemy");
    EXPECT_TRUE(rt::object_is_ancestor(e->object_index, par_shot::objectIndex()));
}

// The step of death is the lifetime rounded down, but never before the first: 7.6 gives step 7,
// while 0.5 rounds to 0 and still dies in step 1.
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
        // For a lifetime of 1 this runs no steps, and the check below only confirms that the shot
        // was created.
        g.step(c.diesInStep - 1);
        ASSERT_TRUE(rt::instance_exists(id));
        // The count before the last step doubles as the index of the impact that step adds: with
        // none before, the new one is number 0.
        const int impacts = test::count<obj_shot_impact>();
        g.step();
        EXPECT_FALSE(rt::instance_exists(id));
        ASSERT_EQ(test::count<obj_shot_impact>(), impacts + 1);
        // Where the projectile was in its last End Step, after that step's move.
        auto* imp = test::find<obj_shot_impact>(impacts);
        // One move of 3 for each step lived, the last included: lifetime 5 ends at 515, lifetime
        // 15 at 545.
        EXPECT_NEAR(imp->x, 500 + 3 * c.diesInStep, 1e-9);
        EXPECT_EQ(imp->y, 300);
    }
}

TEST(Projectiles, WithoutImpactLeaveNothing) {
    test::Game g({.room = "room_farm"});
    obj_shot_player* s = shotAt(500, 300);
    s->lifetime = 5;
    s->hasImpact = 0;
    // A lifetime of 5 ends in the fifth step, as the cases above show, so the missing impact is
    // not just a shot still alive.
    g.step(5);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    EXPECT_EQ(test::count<obj_shot_impact>(), 0);
}

TEST(Projectiles, ASpentProjectileGoesInItsEndStep) {
    test::Game g({.room = "room_farm"});
    obj_shot_player* s = shotAt(500, 300);
    // The lifetime is still 9999, so the lack of hit points alone must remove the shot.
    s->hp = 0;
    g.step();
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    EXPECT_EQ(test::count<obj_shot_impact>(), 1);
}

// Shots die where x lies strictly between 288 and 736 and y is below 76. A shot exactly on a
// border lives: 289 dies and 288 does not, 75.9 dies and 76 does not.
TEST(Projectiles, TheBlockedStripHasOpenBorders) {
    const struct {
        double x, y;
        bool dies;
    } cases[] = {
        {500, 75, true},  {289, 75, true},   {735, 75, true},  {500, 75.9, true},
        {288, 75, false}, {736, 75, false},  {500, 76, false}, {287, 40, false},
        {737, 40, false}, {500, 200, false}, {300, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        test::Game g({.room = "room_farm"});
        // The shot has no speed, so the step tests exactly the listed position.
        obj_shot_player* s = shotAt(c.x, c.y);
        const rt::InstanceId id = s->id;
        g.step();
        EXPECT_EQ(rt::instance_exists(id), !c.dies);
        EXPECT_EQ(test::count<obj_shot_impact>(), c.dies ? 1 : 0);
    }
}

// One case for each side of the room. The upward shot starts at x 100, left of the blocked strip,
// because a shot that dies in the strip would leave an impact.
TEST(Projectiles, LeavingTheRoomLeavesNoImpact) {
    const struct {
        double x, y, direction;
    } cases[] = {{950, 300, 0}, {10, 300, 180}, {100, 505, 270}, {100, 90, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        test::Game g({.room = "room_farm"});
        obj_shot_player* s = shotAt(c.x, c.y, 20, c.direction);
        const rt::InstanceId id = s->id;
        // Ten steps at speed 20 cover 200 pixels, enough to carry each start point past its edge.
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
    // Only the range is fixed: 0 is allowed, 360 is not.
    EXPECT_GE(imp->image_angle, 0);
    EXPECT_LT(imp->image_angle, 360);
    g.step();
    // One step applies one round of stretching: height goes from 1.5 to 1.575 and width from 1 to
    // 1.01.
    EXPECT_NEAR(imp->image_yscale, 1.5 * 1.05, 1e-12);
    EXPECT_NEAR(imp->image_xscale, 1.01, 1e-12);
    EXPECT_NEAR(imp->image_alpha, 0.8, 1e-12);
    // With the step above this makes 103, after which the impact must still exist; the next one
    // removes it.
    g.step(102);
    ASSERT_TRUE(rt::instance_exists(id));
    g.step();
    EXPECT_FALSE(rt::instance_exists(id));
}

}  // namespace

namespace {

// The field at night, with one still shot of each sprite in the middle of it.
struct NightShots {
    // The game is built before the constructor body runs, so the level controller can be looked up
    // there. Pixels are switched on for the screenshots.
    test::Game g{{.room = "room_farm", .pixels = true}};
    NightShots() {
        auto* lc = rt::instance_first<obj_levelcontroller>();
        test::set_day(lc->session, 0);
        lc->colorShift = 1;
        lc->nightAlpha = 0.75;
        // A huge remaining time keeps the clock from running down during the few steps a test
        // takes.
        test::set_time_left(lc->session, 1e9);
        g.step(2);  // the tint takes the night colour
    }
    // Each kind is the same enemy object with another sprite, so differences in the picture come
    // from the sprite. The pointer is returned so that a test can set a speed.
    obj_shot_enemy* shot(const char* sprite, double x, double y) {
        auto* s = rt::create<obj_shot_enemy>(x, y, global.layerInstance);
        s->sprite_index = core::sprite(sprite);
        return s;
    }
};

// Pixels within r of (x, y) much brighter than the night field around them.
int litAround(const test::Image& img, int x, int y, int r) {
    // The area is a square of 2r + 1 pixels a side, 289 pixels for r = 8. The limit of 330 is on
    // the sum of the three channels, an average of 110 each.
    int n = 0;
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            if (img.r(i, j) + img.g(i, j) + img.b(i, j) > 330) ++n;
    return n;
}

TEST(ProjectileLooks, EveryEnemyShotStandsOutAtNightAndTheHeavyOnesLookTheirOwn) {
    NightShots f;
    const char* kinds[] = {"spr_shot_enemy_small", "spr_shot_enemy_hulk", "spr_shot_enemy_pellet",
                           "spr_shot_enemy"};
    // The shots stand 100 pixels apart, so the areas measured around them, at most 10 pixels to
    // each side, never overlap.
    for (int k = 0; k < 4; ++k) f.shot(kinds[k], 300 + 100 * k, 300);
    f.g.step();
    const test::Image img = f.g.screenshot();
    struct Hue {
        long r = 0, g = 0, b = 0;
    };
    Hue hue[4];
    for (int k = 0; k < 4; ++k) {
        const int x = 300 + 100 * k;
        // A bright blob of a few pixels across, not a dot of one or two.
        EXPECT_GE(litAround(img, x, 300, 8), 12) << kinds[k];
        // Adds up a block of 21 by 21 pixels, background included, so only the balance between red
        // and green is compared below, not the totals.
        for (int j = 290; j <= 310; ++j)
            for (int i = x - 10; i <= x + 10; ++i) {
                hue[k].r += img.r(i, j);
                hue[k].g += img.g(i, j);
                hue[k].b += img.b(i, j);
            }
    }
    // The peons' shots are green; the hulk's and the shotgun hulk's are not.
    EXPECT_GT(hue[0].g, hue[0].r);
    EXPECT_GT(hue[1].r, hue[1].g) << "the hulk's shot";
    EXPECT_GT(hue[2].r, hue[2].g) << "the shotgun hulk's pellet";
}

TEST(ProjectileLooks, AMovingShotLeavesAShortTrailAndNothingAhead) {
    NightShots f;
    auto* s = f.shot("spr_shot_enemy_small", 400, 300);
    s->speed = 5;
    s->direction = 0;  // to the right
    f.g.step();
    const test::Image img = f.g.screenshot();
    // Read after the step, so it follows the move from 400 to 405; the samples are then taken at
    // 393 and 417.
    const int x = static_cast<int>(s->x);
    auto glowAt = [&](int i) { return img.r(i, 300) + img.g(i, 300) + img.b(i, 300); };
    // The margin of 20 is on the summed channels, so a small difference in the background does not
    // pass for a trail.
    EXPECT_GT(glowAt(x - 12), glowAt(x + 12) + 20) << "brighter behind than ahead";
}

}  // namespace
