// The player controller: start-up, walking, slots, the trigger, jumping, hits and death.
#include <gtest/gtest.h>

#include <cmath>

#include "core/assists.h"
#include "core/globals.h"
#include "core/run_stats.h"
#include "player/par_player.h"
#include "player/scr_draw_player.h"
#include "runtime/audio.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace {

using fixture::farmPlayer;

TEST(Player, StartsWithPitchforkAndRevolverAndTheRevolverDrawn) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    EXPECT_EQ(test::count<par_player>(), 1);
    EXPECT_EQ(p->drawScript, &scr_draw_player);
    EXPECT_EQ(p->hp, 6);
    EXPECT_EQ(p->hpMax, 6);
    EXPECT_EQ(p->moveSpeedBase, 3);
    EXPECT_EQ(p->jumpTimerBase, 60);
    EXPECT_EQ(p->gunEquipped, 2);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_EQ(p->gunLevel, (std::array<double, 5>{0, 0, 0, -1, -1}));
    EXPECT_EQ(p->ammo, (std::array<double, 5>{0, 1, 100, 25, 100}));
    EXPECT_EQ(p->ammoMax, (std::array<double, 5>{0, 1, 200, 100, 500}));
    EXPECT_EQ(p->gunID[3], rt::noone);
    EXPECT_EQ(p->gunID[4], rt::noone);
    auto* melee = fixture::weaponIn<obj_weapon_melee_0>(p, 1);
    auto* pistol = fixture::weaponIn<obj_weapon_pistol_0>(p, 2);
    ASSERT_TRUE(melee && pistol);
    EXPECT_EQ(melee->owner, p->id);
    EXPECT_EQ(pistol->owner, p->id);
    EXPECT_EQ(melee->layer, global.layerControl);
    EXPECT_EQ(melee->equipped, 0);
    EXPECT_EQ(pistol->equipped, 1);
    EXPECT_EQ(p->gunSprite, pistol->gunSprite);
    EXPECT_EQ(p->gunMuzzleWidth, 20);
    EXPECT_EQ(p->gunMuzzleHeight, -10);
    EXPECT_EQ(test::count<par_playerweapon>(), 2);
}

TEST(Player, TheClickThatStartedTheGameDoesNotFire) {
    test::Game g({.room = "room_farm"});
    g.buttonDown(rt::mb_left);
    g.step();
    for (rt::Instance* i : rt::instances_all())
        if (dynamic_cast<par_player*>(i)) rt::instance_destroy(i);
    par_player* p = farmPlayer();
    g.step(60);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    EXPECT_EQ(p->ammo[2], 100);
}

struct WalkCase {
    std::vector<int> keys;
    double dx, dy;
};

TEST(Player, KeysWalkAtThreePixelsAndDiagonalsAreShortened) {
    const double d = 0.72 * 3;  // 0.72 of the 3-by-3 vector, along 45 degrees
    // clang-format off
    const WalkCase cases[] = {
        {{fixture::kKeyA}, -3, 0},
        {{fixture::kKeyD}, 3, 0},
        {{fixture::kKeyW}, 0, -3},
        {{fixture::kKeyS}, 0, 3},
        {{fixture::kKeyA, fixture::kKeyD}, 3, 0},  // D wins and the move is not diagonal
        {{fixture::kKeyW, fixture::kKeyS}, 0, 3},
        {{fixture::kKeyW, fixture::kKeyA}, -d, -d},
        {{fixture::kKeyS, fixture::kKeyD}, d, d},
        {{fixture::kKeyA, fixture::kKeyD, fixture::kKeyW}, 3, -3},  // A and D cancel in the count
    };
    // clang-format on
    for (const WalkCase& c : cases) {
        test::Game g({.room = "room_farm"});
        par_player* p = farmPlayer();
        g.step();
        const double x0 = p->x, y0 = p->y;
        for (int k : c.keys) g.keyDown(k);
        g.step(10);
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " first " << c.keys[0]);
        EXPECT_NEAR(p->x - x0, 10 * c.dx, 1e-9);
        EXPECT_NEAR(p->y - y0, 10 * c.dy, 1e-9);
    }
}

// Distance from (cx, cy) to the ray that starts at (x0, y0) and passes (x1, y1);
// a point behind the start counts its distance to the start.
double rayDistance(double x0, double y0, double x1, double y1, double cx, double cy) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    const double along = ((cx - x0) * dx + (cy - y0) * dy) / len;
    if (along < 0) return std::hypot(cx - x0, cy - y0);
    return std::fabs((cx - x0) * dy - (cy - y0) * dx) / len;
}

TEST(Player, AShotPassesThroughTheCrosshairAtEveryAngleAndRange) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    auto* revolver = fixture::weaponIn<par_playerweapon>(p, 2);
    ASSERT_TRUE(revolver);
    g.step();
    struct Pose {
        double z;
        int walkKey;  // 0: at rest
    };
    // Standing, mid-jump, and walking: the aim is taken after the step's move.
    for (Pose pose : {Pose{0, 0}, Pose{40, 0}, Pose{0, fixture::kKeyD}}) {
        const double z = pose.z;
        for (int dir = 0; dir < 360; dir += 45) {
            for (double range : {40.0, 80.0, 150.0, 250.0, 400.0}) {
                SCOPED_TRACE(testing::Message() << "z " << z << " walking " << pose.walkKey
                                                << " dir " << dir << " range " << range);
                p->x = 480;
                p->y = 300;
                p->z = z;
                p->jump = 0;
                revolver->shotDelay = 0;
                revolver->shotsRemaining = 6;
                // The crosshair, measured from where the gun turns (gunHeight above the feet).
                const double walked = pose.walkKey ? p->moveSpeedBase : 0;  // this step's move
                const double cx = p->x + walked + rt::lengthdir_x(range, dir);
                const double cy = p->y - p->gunHeight - z + rt::lengthdir_y(range, dir);
                g.mouse(cx, cy);
                if (pose.walkKey) g.keyDown(pose.walkKey);
                g.buttonDown(rt::mb_left);
                g.step();
                g.buttonUp(rt::mb_left);
                if (pose.walkKey) g.keyUp(pose.walkKey);
                auto* shot = test::find<obj_shot_player>();
                ASSERT_TRUE(shot);
                const double x0 = shot->x, y0 = shot->y;
                g.step();  // one step of flight
                EXPECT_LE(rayDistance(x0, y0, shot->x, shot->y, cx, cy), 2.0);
                // The gun is drawn along the shot.
                EXPECT_NEAR(p->mouseDir, shot->direction, 1e-9);
                for (rt::Instance* i : rt::instances_all())
                    if (dynamic_cast<par_shot*>(i)) rt::instance_destroy(i);
            }
        }
    }
}

TEST(Player, AimMirrorsTheGunBySideOfTheCrosshair) {
    // Straight up and straight down the gun keeps one side, and it turns over as
    // the crosshair crosses the player's line, not before.
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    struct Case {
        double dx;
        double scale;
    };
    for (double dy : {-100.0, 100.0})
        for (Case c : {Case{0, 1}, Case{0.5, 1}, Case{-0.5, -1}}) {
            g.mouse(p->x + c.dx, p->y - p->gunHeight + dy);
            g.step();
            EXPECT_EQ(p->gunScale, c.scale) << c.dx << " " << dy;
        }
}

TEST(Player, SlotKeysEquipOwnedSlotsOnly) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    auto* melee = fixture::weaponIn<par_playerweapon>(p, 1);
    auto* pistol = fixture::weaponIn<par_playerweapon>(p, 2);
    g.step();

    g.tapKey(fixture::kKey3);  // slot 3 is empty
    EXPECT_EQ(p->gunEquipped, 2);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_EQ(pistol->equipped, 1);

    g.tapKey(fixture::kKey1);
    EXPECT_EQ(p->gunEquipped, 1);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_EQ(melee->equipped, 1);
    EXPECT_EQ(pistol->equipped, 0);
    EXPECT_EQ(p->gunSprite, melee->gunSprite);
    EXPECT_EQ(p->gunHeight, 16);
    EXPECT_EQ(p->gunDist, 18);
    EXPECT_EQ(p->gunMuzzleWidth, 40);
    EXPECT_EQ(p->gunMuzzleHeight, -6);
    EXPECT_EQ(melee->shotDelay, 29);  // 30 on equipping, then this step's count-down

    g.step(10);
    g.tapKey(fixture::kKey1);  // the slot in hand: equipped again, delay back to 30
    EXPECT_EQ(p->gunEquippedLast, 1);
    EXPECT_EQ(melee->shotDelay, 29);

    p->gunEquipped = 0;  // holstered: the key does not touch the remembered slot
    g.tapKey(fixture::kKey2);
    EXPECT_EQ(p->gunEquipped, 2);
    EXPECT_EQ(p->gunEquippedLast, 1);
}

TEST(Player, LeftButtonDrawsAHolsteredWeaponOnlyWithEmptyHands) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    auto* pistol = fixture::weaponIn<par_playerweapon>(p, 2);
    g.step(40);
    p->gunEquipped = 0;
    p->heldItem = 1;  // a seed in the hands
    g.buttonDown(rt::mb_left);
    g.step(5);
    EXPECT_EQ(p->gunEquipped, 0);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);

    p->heldItem = 0;
    g.step();
    EXPECT_EQ(p->gunEquipped, 2);
    EXPECT_EQ(pistol->shotDelay, 29);  // drawing it takes the step; no shot is asked for
    g.step(29);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    g.step();
    EXPECT_EQ(test::count<obj_shot_player>(), 1);
}

TEST(Player, ASlotKeyWhileCarryingEquipsAWeaponThatIsNotDrawnButFires) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    p->heldItem = 3;
    p->gunEquipped = 0;  // taking the fruit holstered the Revolver
    g.buttonDown(rt::mb_left);
    g.step(30);
    EXPECT_EQ(p->gunEquipped, 0) << "the left button alone draws nothing while carrying";
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    g.buttonUp(rt::mb_left);
    g.step();

    g.tapKey(fixture::kKey2);
    EXPECT_EQ(p->gunEquipped, 2);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_EQ(p->gunSprite, rt::noone) << "not drawn while the item is carried";
    EXPECT_EQ(p->heldItem, 3);
    g.buttonDown(rt::mb_left);
    g.step(30);
    EXPECT_GT(test::count<obj_shot_player>(), 0) << "but the left button fires it";
    EXPECT_EQ(p->gunSprite, rt::noone);
    g.buttonUp(rt::mb_left);
    g.tapKey(fixture::kKey1);
    EXPECT_EQ(p->gunEquipped, 1);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_EQ(p->heldItem, 3) << "the item stays in the hands";
}

TEST(Player, RightButtonWithNothingToTakeEmptiesTheHands) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    p->heldItem = 2;
    p->heldItemSprite = 0;
    g.click(p->x + 40, p->y, rt::mb_right);
    EXPECT_EQ(p->heldItem, 0);
    EXPECT_EQ(p->heldItemSprite, rt::noone);
}

TEST(Player, AJumpLastsFiftyOneStepsAndJumpsAreASecondApart) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    const int smoke = rt::part_particles_count(global.particles_over);
    g.tapKey(rt::vk_space);  // step 1 of the jump
    EXPECT_EQ(p->z, 5);
    EXPECT_EQ(p->spriteFrame, 5) << "the frame is picked before the base lifts the player";
    EXPECT_EQ(rt::part_particles_count(global.particles_over), smoke + 1);
    EXPECT_EQ(p->isJumping, 1);
    double peak = 0;
    for (int s = 2; s <= 50; ++s) {
        if (s == 20)
            g.tapKey(rt::vk_space);  // in the air: ignored
        else
            g.step();
        peak = std::max(peak, p->z);
        ASSERT_EQ(p->isJumping, 1) << "step " << s;
        ASSERT_EQ(p->spriteFrame, 4) << "step " << s;
    }
    EXPECT_NEAR(peak, 65, 0.5);
    g.step();  // step 51
    EXPECT_EQ(p->spriteFrame, 4) << "still in the air when the frame was picked";
    EXPECT_EQ(p->isJumping, 0);
    EXPECT_NEAR(p->z, 0, 1e-9);
    EXPECT_EQ(p->jump, 0);
    g.step(8);               // 59 steps since the jump began
    g.tapKey(rt::vk_space);  // step 60: one step of the second still to wait
    EXPECT_NEAR(p->z, 0, 1e-9);
    g.tapKey(rt::vk_space);  // step 61, a second after the first jump
    EXPECT_NEAR(p->z, 5, 1e-9);
}

TEST(Player, EndStepPicksTheFrameAndTheSpritePair) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    EXPECT_EQ(p->spriteFrame, 5);  // standing
    EXPECT_EQ(p->frontSprite, rt::sprite_find("spr_player_armed_front"));
    EXPECT_EQ(p->backSprite, rt::sprite_find("spr_player_armed_back"));

    g.keyDown(fixture::kKeyD);
    g.step();
    EXPECT_LT(p->spriteFrame, 4) << "walking shows the run phase";
    g.keyUp(fixture::kKeyD);

    p->heldItem = 2;
    g.step();
    EXPECT_EQ(p->gunSprite, rt::noone);
    EXPECT_EQ(p->frontSprite, rt::sprite_find("spr_player_carry_front"));
    EXPECT_EQ(p->backSprite, rt::sprite_find("spr_player_carry_back"));
    p->heldItem = 0;
    g.step();
    EXPECT_EQ(p->frontSprite, rt::sprite_find("spr_player_front"));  // empty hands, no gun shown
}

// An enemy shot lying on the player, not moving.
obj_shot_enemy* shotOn(par_player* p, double damage, bool destroyOnHit) {
    auto* s = rt::create<obj_shot_enemy>(p->x, p->y - 10, global.layerInstance);
    s->damage = damage;
    s->destroyOnHit = destroyOnHit;
    s->direction = 0;
    s->push = 4;
    return s;
}

int voicesOf(int sound) {
    int n = 0;
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices()) n += v.sound == sound;
    return n;
}

TEST(Player, AHitCostsItsDamageAndGivesSixtyStepsOfImmunity) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    shotOn(p, 1, true);
    g.step();
    EXPECT_EQ(p->hp, 5);
    EXPECT_EQ(test::count<obj_shot_enemy>(), 0);  // spent and removed in the same step
    EXPECT_EQ(p->invulnerable, 59);
    EXPECT_NEAR(p->pushX, 4 * 0.9, 1e-9);  // pushed along the shot's direction, then friction
    EXPECT_NEAR(p->pushY, 0, 1e-9);
    EXPECT_EQ(voicesOf(rt::sound_find("snd_player_hurt")), 1);

    // A shot that is not spent hits again as soon as the immunity has run out.
    p->pushX = 0;
    shotOn(p, 1, false)->push = 0;
    int hits = 0;
    double hp = p->hp;
    for (int s = 0; s < 200; ++s) {
        g.step();
        if (p->hp < hp) {
            ++hits;
            hp = p->hp;
            EXPECT_EQ(p->invulnerable, 59) << "step " << s;
        }
    }
    EXPECT_EQ(hits, 3);  // hp 5 -> 2 over steps 59, 119, 179
    EXPECT_EQ(p->hp, 2);
    rt::instance_destroy(obj_shot_enemy::objectIndex());
    g.step(100);                  // immunity over
    EXPECT_GT(p->showHealth, 0);  // the hearts stay up while health is low
}

// The assists that change the game: three more hearts from the farm's start,
// and, switched on as the menu does it (an option event), hits that cost none.
TEST(Player, AssistsGiveThreeMoreHeartsAndHitsThatCostNone) {
    test::Game g({.room = "room_farm", .assists = {100, true, false}});
    par_player* p = farmPlayer();
    EXPECT_EQ(p->hpMax, 9);
    EXPECT_EQ(p->hp, 9);
    g.step();
    shotOn(p, 1, true);
    g.step();
    EXPECT_EQ(p->hp, 8);
    p->hp = 2;
    p->heal(3);
    EXPECT_EQ(p->hp, 5);

    g.step(60);
    rt::world_input({rt::InputEvent::Kind::Option, static_cast<int>(core::AssistOption::invincible),
                     false, 1, 0});
    g.step();
    ASSERT_TRUE(core::assists.invincible);
    p->pushX = 0;
    shotOn(p, 5, true);
    g.step();
    EXPECT_EQ(p->hp, 5) << "the hit costs no heart";
    EXPECT_EQ(p->invulnerable, 59) << "but is taken: spent, felt and heard";
    EXPECT_EQ(test::count<obj_shot_enemy>(), 0);
    EXPECT_NEAR(p->pushX, 4 * 0.9, 1e-9);
    EXPECT_TRUE(run_stats().assisted.invincible);
    EXPECT_TRUE(run_stats().assisted.extraHearts);
}

TEST(Player, ShotsPassUnderAJumpingPlayer) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    g.tapKey(rt::vk_space);
    shotOn(p, 1, true);
    g.step(40);
    EXPECT_EQ(p->hp, 6);
    EXPECT_EQ(test::count<obj_shot_enemy>(), 1);
}

TEST(Player, SeveralShotsInOneStepCostOne) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    shotOn(p, 2, true);
    shotOn(p, 2, true);
    g.step();
    EXPECT_EQ(p->hp, 4);
    EXPECT_EQ(test::count<obj_shot_enemy>(), 1);
}

TEST(Player, DiesInTheStepOfTheLastHitAndLeavesItsWeapons) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step();
    p->hp = 1;
    shotOn(p, 1, true);
    ASSERT_TRUE(rt::part_system_exists(global.particles_over));
    const int before = rt::part_particles_count(global.particles_over);
    g.step();
    EXPECT_EQ(test::count<par_player>(), 0);
    EXPECT_EQ(rt::part_particles_count(global.particles_over), before + 10);  // 5 of each kind
    EXPECT_EQ(test::count<par_playerweapon>(), 2);
    g.step(10);  // the ownerless weapons and the rest of the room carry on
    EXPECT_EQ(test::count<par_playerweapon>(), 2);
}

}  // namespace

namespace {

// What the game-over screen's tip reads of a fallen player: no gun owned with a
// round left, in its clip or its reserve, is "out of rounds"; the pitchfork needs none.
TEST(Player, OutOfRoundsIsEveryGunOwnedEmptyInClipAndReserve) {
    test::Game g({.room = "room_farm"});
    par_player* p = fixture::farmPlayer();
    auto* revolver = fixture::weaponIn<par_playerweapon>(p, 2);
    ASSERT_NE(revolver, nullptr);
    EXPECT_TRUE(p->holdsARound());
    p->ammo[2] = 0;
    EXPECT_TRUE(p->holdsARound()) << "the clip still holds six";
    revolver->shotsRemaining = 0;
    EXPECT_FALSE(p->holdsARound());
    fixture::giveWeapon<obj_weapon_shotgun_0>(p, 0);
    EXPECT_TRUE(p->holdsARound()) << "the shotgun's 25 shells";
    p->ammo[3] = 0;
    fixture::weaponIn<par_playerweapon>(p, 3)->shotsRemaining = 0;
    EXPECT_FALSE(p->holdsARound());
}

}  // namespace
