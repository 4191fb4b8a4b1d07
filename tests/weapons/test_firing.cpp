// The firing and reload cycle: shot delays, clips, reserves and reloads,
// in hand and out of it.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace {

using fixture::farmPlayer;

struct Farm {
    test::Game g{{.room = "room_farm"}};
    par_player* p = nullptr;
    Farm() {
        p = farmPlayer();
        g.mouse(p->x + 200, p->y);  // aim right, into the field
        g.step(40);                 // the start-up delay has run out
    }
};

TEST(Firing, RevolverFiresThirtyStepsAfterEquippingThenEveryFortyAndReloadsInASecond) {
    Farm f;
    auto* gun = fixture::weaponIn<par_playerweapon>(f.p, 2);
    f.g.keyDown(fixture::kKey2);  // equip again in step 1, trigger held from then on
    f.g.buttonDown(rt::mb_left);
    std::vector<int> shotSteps;
    std::vector<double> clip(400);
    int shots = 0;
    for (int step = 1; step < 400; ++step) {
        f.g.step();
        if (step == 1) f.g.keyUp(fixture::kKey2);
        EXPECT_EQ(gun->active, 0) << "the request lasts one step";
        clip[step] = gun->shotsRemaining;
        if (f.p->ammo[2] < 100 - shots) {
            ++shots;
            shotSteps.push_back(step);
        }
    }
    ASSERT_GE(shotSteps.size(), 8u);
    // Equipped in step 1: the first shot in step 31, then one every 40 steps.
    const std::vector<int> firstSix(shotSteps.begin(), shotSteps.begin() + 6);
    EXPECT_EQ(firstSix, (std::vector<int>{31, 71, 111, 151, 191, 231}));
    // The sixth shot (step S = 231) empties the clip: refilled in step S + 59,
    // and the next shot comes in step S + 60.
    EXPECT_EQ(clip[231], 0);
    EXPECT_EQ(clip[289], 0);
    EXPECT_EQ(clip[290], 6);
    EXPECT_EQ(shotSteps[6], 291);
    EXPECT_EQ(shotSteps[7], 331);
    EXPECT_EQ(f.p->ammo[2], 100 - static_cast<double>(shots));
}

TEST(Firing, DoubleShotgunFiresItsLastRoundLeavingZeroAndWaitsForAmmunition) {
    // Two rounds a shot with one left: it fires, and clip and reserve stop at 0, never below.
    Farm f;
    auto* gun = fixture::giveWeapon<obj_weapon_shotgun_1>(f.p, 1);
    fixture::equip(f.p, 3);
    gun->shotsRemaining = 1;
    gun->shotDelay = 0;
    f.p->ammo[3] = 1;
    f.g.buttonDown(rt::mb_left);
    f.g.step();
    EXPECT_EQ(test::count<obj_shot_player>(), 16);
    EXPECT_EQ(gun->shotsRemaining, 0);
    EXPECT_EQ(f.p->ammo[3], 0);
    f.g.buttonUp(rt::mb_left);
    f.g.step(200);  // dry: the reload timer stands still
    EXPECT_EQ(gun->shotsRemaining, 0);
    EXPECT_EQ(gun->reloadTimer, 60);
    f.p->ammo[3] = 20;  // bought
    f.g.step(59);
    EXPECT_EQ(gun->shotsRemaining, 0);
    f.g.step();
    EXPECT_EQ(gun->shotsRemaining, 8);  // a full clip
    EXPECT_EQ(gun->reloadTimer, 60);
}

TEST(Firing, MeleeUsesNoRoundsAndNeverReloads) {
    Farm f;
    auto* fork = fixture::weaponIn<par_playerweapon>(f.p, 1);
    fixture::equip(f.p, 1);
    fork->shotDelay = 0;
    f.g.buttonDown(rt::mb_left);
    int strokes = 0;
    for (int s = 0; s < 300; ++s) {
        const double before = f.p->gunDrawRecoil;
        f.g.step();
        if (f.p->gunDrawRecoil > before + 1) ++strokes;  // each stroke kicks the fork forward
    }
    EXPECT_EQ(strokes, 6);  // one every 50 steps
    EXPECT_EQ(fork->shotsRemaining, 100);
    EXPECT_EQ(f.p->ammo[1], 1);
    EXPECT_EQ(fork->reloadTimer, 60);
}

TEST(Firing, ChainsawStrokesComeEveryStep) {
    Farm f;
    fixture::giveWeapon<obj_weapon_melee_2>(f.p, 2);
    fixture::equip(f.p, 1);
    fixture::weaponIn<par_playerweapon>(f.p, 1)->shotDelay = 0;
    f.g.buttonDown(rt::mb_left);
    f.g.step(20);
    EXPECT_EQ(test::count<obj_shot_player>(), 5);  // one a step, each lives five
}

TEST(Firing, AHolsteredWeaponGoesOnReloading) {
    Farm f;
    auto* gun = fixture::weaponIn<par_playerweapon>(f.p, 2);
    gun->shotsRemaining = 0;
    f.g.tapKey(fixture::kKey1);
    EXPECT_EQ(gun->equipped, 0);
    f.g.step(58);
    EXPECT_EQ(gun->shotsRemaining, 0);
    f.g.step();
    EXPECT_EQ(gun->shotsRemaining, 6);
    EXPECT_EQ(f.p->ammo[2], 100);  // reloading moves no rounds
}

TEST(Firing, AWeaponWhoseOwnerIsGoneDoesNothing) {
    Farm f;
    auto* gun = fixture::weaponIn<par_playerweapon>(f.p, 2);
    rt::instance_destroy(f.p);
    gun->active = 1;
    gun->shotDelay = 5;
    gun->shotsRemaining = 0;
    f.g.step(3);
    EXPECT_EQ(gun->active, 1);
    EXPECT_EQ(gun->shotDelay, 5);
    EXPECT_EQ(gun->reloadTimer, 60);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    gun->owner = 12345678;  // nor one that never existed
    f.g.step();
    EXPECT_EQ(gun->shotDelay, 5);
}

TEST(Firing, EquippingClearsEveryOtherWeaponAndSetsTheDelay) {
    Farm f;
    auto* fork = fixture::weaponIn<par_playerweapon>(f.p, 1);
    auto* gun = fixture::weaponIn<par_playerweapon>(f.p, 2);
    fork->equipped = 1;  // two flagged at once must not survive an equip
    {
        rt::SelfScope s(f.p);
        scr_load_weapon(gun->id);
    }
    EXPECT_EQ(fork->equipped, 0);
    EXPECT_EQ(gun->equipped, 1);
    EXPECT_EQ(gun->shotDelay, 30);
    {
        rt::SelfScope s(f.p);
        scr_load_weapon(rt::noone);  // nothing to equip: nothing changes
    }
    EXPECT_EQ(gun->equipped, 1);
}

}  // namespace
