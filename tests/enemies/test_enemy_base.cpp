// What every enemy shares: aim and walk, hits from the player's shots only,
// death for exactly 5 money, and its drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "base/base_assets.h"
#include "enemy_fixture.h"
#include "fx/obj_particlemanager.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "support/farm_fixture.h"
#include "support/farm_session_edit.h"

namespace {

using efix::lc;

TEST(Enemy, AimsThirtyPixelsBelowTheTargetAndWalksAtFullSpeed) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_player* p = test::find<par_player>();
    par_enemy* e = efix::place(EnemyKind::obj_enemy_peon, 200, 300);
    e->moveTargetX = 200.5;  // half a step away: it overshoots, it does not stop
    e->moveTargetY = 300;
    g.step();
    EXPECT_NEAR(e->mouseDir, rt::point_direction(200, 300, p->x, p->y + 30), 1e-9);
    EXPECT_NEAR(e->x, 201, 1e-9);
}

TEST(Enemy, TakesOnlyThePlayersShots) {
    // steps the shot stays, damage, destroyOnHit, shots on it, hp after those steps
    const struct {
        const char* what;
        int steps;
        double damage;
        bool destroyOnHit;
        int shots;
        double hpAfter;
    } cases[] = {
        {"a spent shot hurts once", 3, 1, true, 1, 19},
        {"a lasting shot hurts every step", 3, 2, false, 1, 14},
        {"of two shots only one hurts a step", 1, 3, false, 2, 17},
        {"two lasting shots: still one a step", 4, 1, false, 2, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Game g({.room = "room_farm"});
        efix::quietNight();
        par_enemy* e = efix::still(EnemyKind::obj_enemy_hulk, 200, 300);
        for (int k = 0; k < c.shots; ++k) efix::shotOn(200, 290, c.damage, c.destroyOnHit);
        g.step(c.steps);
        EXPECT_EQ(e->hp, c.hpAfter);
        EXPECT_GT(e->invulnerable, 0);  // the wobble shields nothing
        EXPECT_EQ(test::count<obj_shot_player>(), c.destroyOnHit ? c.shots - 1 : c.shots);
    }
}

TEST(Enemy, EnemyShotsPassThrough) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_enemy* e = efix::still(EnemyKind::obj_enemy_peon, 200, 300);
    auto* s = rt::create<obj_shot_enemy>(200, 290, global.layerInstance);
    g.step(3);
    EXPECT_EQ(e->hp, 5);
    EXPECT_TRUE(rt::instance_exists(s->id));
}

TEST(Enemy, AHitPushesAlongTheShotAndWobbles) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_enemy* e = efix::still(EnemyKind::obj_enemy_hulk, 200, 300);
    auto* s = efix::shotOn(200, 290, 1);
    s->push = 4;
    s->direction = 90;  // upwards
    g.step();
    // Pushed in the hit's Step, moved from the next; End Step decays the push.
    EXPECT_NEAR(e->pushY, -4 * 0.9, 1e-9);
    EXPECT_NEAR(e->pushX, 0, 1e-9);
    EXPECT_GE(e->invulnerable, 14);  // 15..45, counted down once in the same step
    EXPECT_LE(e->invulnerable, 44);
}

TEST(Enemy, DiesInTheSameStepForExactlyFiveMoney) {
    const struct { double hp, damage; } cases[] = {{1, 1}, {1, 3}, {5, 5}, {0.5, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        test::Game g({.room = "room_farm"});
        efix::quietNight();
        test::set_money(lc()->session, 10);
        par_enemy* e = efix::still(EnemyKind::obj_enemy_peon, 200, 300);
        e->hp = c.hp;
        const rt::InstanceId id = e->id;
        efix::shotOn(200, 290, c.damage);
        const int particles = rt::part_particles_count(global.particles_over);
        g.step();
        EXPECT_FALSE(rt::instance_exists(id));
        EXPECT_EQ(lc()->session.money(), 15);
        // Two bursts of five, of which a few may already be gone by the end of the step.
        EXPECT_GE(rt::part_particles_count(global.particles_over), particles + 8);
        g.step(10);
        EXPECT_EQ(lc()->session.money(), 15);
    }
}

TEST(Enemy, AWoundedEnemyLives) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_enemy* e = efix::still(EnemyKind::obj_enemy_peon, 200, 300);
    efix::shotOn(200, 290, 4.9);
    g.step(2);
    EXPECT_TRUE(rt::instance_exists(e->id));
    EXPECT_NEAR(e->hp, 0.1, 1e-9);
    EXPECT_EQ(lc()->session.money(), 0);
}

// Records one scr_draw_enemy a frame, with the enemy as self.
void drawEnemy(fixture::Recorder& rec, par_enemy* e) {
    fixture::makeDrawer(rec, [e] {
        rt::SelfScope s(e);
        scr_draw_enemy();
    });
}

TEST(Enemy, DrawsShadowBodyAndGunAndAGunlessOneNoGun) {
    for (bool armed : {true, false}) {
        SCOPED_TRACE(armed);
        test::Game g({.room = "room_farm"});
        fixture::Recorder rec;
        rt::world_set_renderer(&rec);
        efix::quietNight();
        par_enemy* e = efix::still(EnemyKind::obj_enemy_peon, 200, 300);
        if (!armed) e->gunSprite = rt::noone;
        drawEnemy(rec, e);
        g.step();
        ASSERT_EQ(rec.quads.size(), armed ? 3u : 2u);
        // The player is to the right: the body faces right, white at full health.
        EXPECT_EQ(e->facing, 1);
        EXPECT_EQ(rec.spriteQuads(baseAssets.shadow).size(), 1u);
        const int body = e->sprite_index;
        EXPECT_NEAR(rec.quads[1].w(), rt::sprite_get(body)->width, 0.5);
        EXPECT_EQ(rec.quads[1].r, 255);
        EXPECT_EQ(rec.quads[1].g, 255);
        rt::world_set_renderer(nullptr);
    }
}

TEST(Enemy, FacesItsTargetAndShadesToMagentaAsHealthFalls) {
    test::Game g({.room = "room_farm"});
    fixture::Recorder rec;
    rt::world_set_renderer(&rec);
    efix::quietNight();
    par_enemy* e = efix::still(EnemyKind::obj_enemy_hulk, 700, 300);  // right of the player
    e->hp = 10;                                                       // half of 20
    drawEnemy(rec, e);
    g.step();
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->image_blend, rt::merge_color(16711935, 16777215, 0.5));
    ASSERT_EQ(rec.quads.size(), 3u);
    EXPECT_EQ(rec.quads[1].g, 128);  // green halves towards magenta; red and blue stay
    EXPECT_EQ(rec.quads[2].g, 128);  // the gun takes the tint too
    // With no target it faces right.
    e->target = rt::noone;
    g.step();
    EXPECT_EQ(e->facing, 1);
    rt::world_set_renderer(nullptr);
}

TEST(Enemy, EveryKindIsHitByAShotThroughTheMiddleOfItsHead) {
    // Where each kind's head is drawn: its middle, pixels above the feet (the art's).
    const struct {
        EnemyKind kind;
        double head;
    } cases[] = {
        {EnemyKind::obj_enemy_peon, 44},
        {EnemyKind::obj_enemy_peon_planthunter, 44},
        {EnemyKind::obj_enemy_hulk, 49},
        {EnemyKind::obj_enemy_hulk_shotgun, 49},
    };
    for (const auto& c : cases) {
        for (double dir : {0.0, 180.0}) {  // from the left and, the body mirrored, from the right
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " from " << dir);
            test::Game g({.room = "room_farm"});
            efix::quietNight();
            test::find<par_player>()->x = dir == 0 ? 700 : 200;  // the body faces the player
            par_enemy* e = efix::still(c.kind, 480, 300);
            const rt::Sprite* body = rt::sprite_get(e->sprite_index);
            ASSERT_TRUE(body);
            const std::uint32_t pixel = test::sprite_pixel(
                rt::sprite_get_name(e->sprite_index).c_str(), static_cast<int>(body->xorigin),
                static_cast<int>(body->yorigin - c.head));
            EXPECT_GT(pixel >> 24, 0u) << "the head is drawn there";
            auto* shot = rt::create<obj_shot_player>(dir == 0 ? 380 : 580, 300 - c.head,
                                                     global.layerInstance);
            shot->speed = 15;
            shot->direction = dir;
            g.step(14);
            EXPECT_LT(e->hp, e->hpMax);
        }
    }
}

}  // namespace
