// The world objects' base: movement by intent and push, slowing on plants,
// the bounds, the jump arc and the gun's geometry.
#include <gtest/gtest.h>

#include "base/base_assets.h"
#include "base/par_gameobject.h"
#include "core/globals.h"
#include "farm/obj_plant.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

par_gameobject* spawn(double x, double y) {
    return rt::create<par_gameobject>(x, y, global.layerInstance);
}

struct MoveCase {
    const char* name;
    double moveX, moveY, diagonal, pushX, pushY;
    double dx, dy;
};

TEST(GameObject, MovesByIntentAndPushInOneStep) {
    const double d45 = 0.72 * 3;  // 0.72 * 3 * sqrt(2) = 3.05 px along 45 degrees
    const MoveCase cases[] = {
        {"walk right", 2, 0, 0, 0, 0, 2, 0},
        {"walk up", 0, -1.5, 0, 0, 0, 0, -1.5},
        {"diagonal intent is slowed", 3, -3, 1, 0, 0, d45, -d45},
        {"diagonal flag off", 3, -3, 0, 0, 0, 3, -3},
        {"push alone", 0, 0, 0, 10, 0, 10, 0},
        {"walk against a push", 2, 0, 0, -5, 4, -3, 4},
        {"diagonal slows the push too", 0, 0, 1, 10, 0, 7.2, 0},
        {"standing still", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const MoveCase& c : cases) {
        test::Game g({.room = "room_farm"});
        auto* o = spawn(480, 300);
        o->moveX = c.moveX;
        o->moveY = c.moveY;
        o->diagonal = c.diagonal;
        o->pushX = c.pushX;
        o->pushY = c.pushY;
        g.step();
        EXPECT_NEAR(o->x - 480, c.dx, 1e-9) << c.name;
        EXPECT_NEAR(o->y - 300, c.dy, 1e-9) << c.name;
        // The intent is spent; the push decays.
        EXPECT_EQ(o->moveX, 0) << c.name;
        EXPECT_EQ(o->moveY, 0) << c.name;
        EXPECT_EQ(o->diagonal, 0) << c.name;
        EXPECT_NEAR(o->pushX, c.pushX * 0.9, 1e-12) << c.name;
    }
}

TEST(GameObject, PushDiesAwayByPointNineWhileWalking) {
    test::Game g({.room = "room_farm"});
    auto* o = spawn(100, 300);
    o->pushX = 10;
    double push = 10;
    for (int k = 0; k < 8; ++k) {
        const double before = o->x;
        o->moveX = 1;
        g.step();
        EXPECT_NEAR(o->x - before, 1 + push, 1e-9) << "step " << k;
        push *= 0.9;
    }
}

TEST(GameObject, StaysInsideTheFieldOnlyWhileKeptInBounds) {
    struct Case {
        double x, y, keep, ex, ey;
        // clang-format off
    } cases[] = {
        {0, 0, 1, 32, 116},         // the top band is never entered
        {2000, 2000, 1, 928, 476},  // room_width - 32, room_height - 36
        {31.5, 116.5, 1, 32, 116.5}, {480, 300, 1, 480, 300},
        {928, 476, 1, 928, 476},     {0, 0, 0, 0, 0},
        {2000, -50, 0, 2000, -50},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::Game g({.room = "room_farm"});
        auto* o = spawn(c.x, c.y);
        o->keepInBounds = c.keep;
        g.step();
        EXPECT_DOUBLE_EQ(o->x, c.ex) << c.x << "," << c.y << " keep " << c.keep;
        EXPECT_DOUBLE_EQ(o->y, c.ey) << c.x << "," << c.y << " keep " << c.keep;
    }
    // Pushed hard against the edge for many steps, it never leaves the field.
    test::Game g({.room = "room_farm"});
    auto* o = spawn(480, 300);
    for (int k = 0; k < 100; ++k) {
        o->moveX = -7;
        o->moveY = -7;
        o->pushX = 20;
        o->pushY = 20;
        g.step();
        ASSERT_GE(o->x, 32);
        ASSERT_LE(o->x, 928);
        ASSERT_GE(o->y, 116);
        ASSERT_LE(o->y, 476);
    }
}

TEST(GameObject, JumpOfFiveLandsOnTheFiftyFirstStep) {
    test::Game g({.room = "room_farm"});
    auto* o = spawn(480, 300);
    o->jump = 5;
    double peak = 0;
    int peakStep = 0, landed = 0;
    for (int s = 1; s <= 60 && !landed; ++s) {
        g.step();
        ASSERT_GE(o->z, 0);
        if (o->z > peak) {
            peak = o->z;
            peakStep = s;
        }
        if (s < 51) {
            EXPECT_EQ(o->isJumping, 1) << "step " << s;
        }
        if (o->isJumping == 0) landed = s;
    }
    EXPECT_EQ(landed, 51);
    EXPECT_NEAR(peak, 65, 0.5);
    EXPECT_GE(peakStep, 25);
    EXPECT_LE(peakStep, 26);
    EXPECT_EQ(o->z, 0);  // exactly: the arc's rounding would leave it a hair below
    EXPECT_EQ(o->jump, 0);
    g.step(10);  // stays on the ground
    EXPECT_EQ(o->z, 0);
    EXPECT_EQ(o->isJumping, 0);
}

TEST(GameObject, ArcsThatStepPastTheGroundStillLand) {
    struct Case {
        const char* name;
        double z, jump;
        int landsOn;
        // clang-format off
    } cases[] = {
        {"thrown item: 40 up, jump 5", 40, 5, 58},  // z would be -0.6 on step 58
        {"dropped from 10 up", 10, 0, 11},          // 10 - 0.1 k (k - 1) passes 0 on step 11
    };
    // clang-format on
    for (const Case& c : cases) {
        test::Game g({.room = "room_farm"});
        auto* o = spawn(480, 300);
        o->z = c.z;
        o->jump = c.jump;
        int landed = 0;
        for (int s = 1; s <= 100 && !landed; ++s) {
            g.step();
            if (o->isJumping == 0) landed = s;
        }
        EXPECT_EQ(landed, c.landsOn) << c.name;
        g.step(100);  // resting, not falling on for ever
        EXPECT_EQ(o->z, 0) << c.name;
        EXPECT_EQ(o->jump, 0) << c.name;
        EXPECT_EQ(o->isJumping, 0) << c.name;
    }
}

TEST(GameObject, ImmobileInstanceOnlyDecaysItsRecoilAndTilt) {
    test::Game g({.room = "room_farm"});
    auto* o = spawn(5, 5);  // outside the bounds: not clamped either
    o->isMobile = 0;
    o->moveX = 3;
    o->pushY = 4;
    o->jump = 5;
    o->invulnerable = 30;
    o->moveSpeedBase = 4;
    o->moveSpeed = 2.5;
    o->gunDrawRecoil = -10;
    o->gunDrawTilt = 20;
    o->tilt = 5;
    g.step(2);
    EXPECT_EQ(o->x, 5);
    EXPECT_EQ(o->y, 5);
    EXPECT_EQ(o->z, 0);
    EXPECT_EQ(o->jump, 5);
    EXPECT_EQ(o->invulnerable, 30);
    EXPECT_EQ(o->moveSpeed, 2.5);
    EXPECT_EQ(o->moveX, 3);  // not cleared either
    EXPECT_NEAR(o->gunDrawRecoil, -10 * 0.81, 1e-12);
    EXPECT_NEAR(o->gunDrawTilt, 20 * 0.81, 1e-12);
    EXPECT_NEAR(o->tilt, 5 * 0.81, 1e-12);
    // A mobile one counts its invulnerability down to 0 and stops there.
    auto* m = spawn(480, 300);
    m->invulnerable = 2;
    g.step(5);
    EXPECT_EQ(m->invulnerable, 0);
}

TEST(GameObject, WalksAtOneOnAPlantAndAtItsBaseSpeedOffIt) {
    test::Game g({.room = "room_farm"});
    auto* plant = rt::create<obj_plant>(300, 300, global.layerInstance);
    plant->isMobile = 0;
    plant->sprite_index = baseAssets.shadow;
    auto* o = spawn(300, 300);
    o->sprite_index = baseAssets.shadow;
    o->moveSpeedBase = 3;
    g.step();
    EXPECT_EQ(o->moveSpeed, 1);
    o->x = 700;
    g.step();
    EXPECT_EQ(o->moveSpeed, 3);
    // A base speed below 1 is raised to 1 on a plant: it is set, not capped.
    o->x = 300;
    o->moveSpeedBase = 0.5;
    g.step();
    EXPECT_EQ(o->moveSpeed, 1);
}

struct GunCase {
    double mouseDir;
    double scale;
    double gunX, gunY;  // from (480, 300) with the default geometry
    double shotX, shotY;
};

TEST(GameObject, PlacesTheGunAndMirrorsItWhenAimingLeft) {
    // Pivot 16 px out along the aim and 12 px up; muzzle 20 along the gun and 6 across it, flipped
    // when mirrored.
    const GunCase cases[] = {
        {0, 1, 496, 288, 516, 282},
        {180, -1, 464, 288, 444, 282},
        {90, 1, 480, 272, 474, 252},
        {270, 1, 480, 304, 486, 324},
    };
    for (const GunCase& c : cases) {
        test::Game g({.room = "room_farm"});
        auto* o = spawn(480, 300);
        o->gunSprite = baseAssets.shadow;
        o->mouseDir = c.mouseDir;
        g.step();
        EXPECT_EQ(o->gunScale, c.scale) << c.mouseDir;
        EXPECT_NEAR(o->gunPosX, c.gunX, 1e-9) << c.mouseDir;
        EXPECT_NEAR(o->gunPosY, c.gunY, 1e-9) << c.mouseDir;
        EXPECT_NEAR(o->shotOriginX, c.shotX, 1e-9) << c.mouseDir;
        EXPECT_NEAR(o->shotOriginY, c.shotY, 1e-9) << c.mouseDir;
    }
    // Only strictly between 90 and 270 is the gun mirrored.
    // The muzzle flips with it: to the left of the pivot when aiming up unmirrored, to the right
    // once mirrored.
    const struct {
        double dir, scale, muzzleSide;
    } edges[] = {{89, 1, -1}, {90, 1, -1}, {91, -1, 1}, {269, -1, -1}, {270, 1, 1}, {271, 1, 1}};
    for (auto e : edges) {
        test::Game g({.room = "room_farm"});
        auto* o = spawn(480, 300);
        o->gunSprite = baseAssets.shadow;
        o->mouseDir = e.dir;
        g.step();
        EXPECT_EQ(o->gunScale, e.scale) << e.dir;
        EXPECT_GT((o->shotOriginX - o->gunPosX) * e.muzzleSide, 4) << e.dir;
    }
}

TEST(GameObject, GunFollowsHeightAndRecoil) {
    test::Game g({.room = "room_farm"});
    auto* o = spawn(480, 300);
    o->gunSprite = baseAssets.shadow;
    o->z = 10;
    o->gunDrawRecoil = -4;
    g.step();
    EXPECT_NEAR(o->gunPosX, 480 + 12, 1e-9);
    EXPECT_NEAR(o->gunPosY, 300 - 12 - 10, 1e-9);
}

TEST(GameObject, WithoutAGunNothingAboutTheGunChanges) {
    test::Game g({.room = "room_farm"});
    auto* o = spawn(480, 300);
    o->mouseDir = 180;
    o->moveX = 5;
    g.step(3);
    EXPECT_EQ(o->gunPosX, 480);
    EXPECT_EQ(o->gunPosY, 300);
    EXPECT_EQ(o->shotOriginX, 480);
    EXPECT_EQ(o->shotOriginY, 300);
    EXPECT_EQ(o->gunScale, 1);
}

}  // namespace
