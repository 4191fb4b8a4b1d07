// A real first night: enemies come, a kill pays, the player standing still is
// shot dead, the game-over room shows the day and the money, and a new game
// after it starts clean.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/game.h"
#include "runtime/particles.h"
#include "support/farm_session_edit.h"
#include "ui/obj_gameover.h"

namespace {

using efix::lc;

TEST(NightDeath, StandingStillThePlayerDiesAndTheGameOverRoomShowsDayAndMoney) {
    test::Game g({.room = "room_farm", .seed = 5});
    test::set_time_left(lc()->session, 1);
    g.step();  // dusk of day 1
    bool killedOne = false, hurt = false, deathBurst = false;
    double moneyAtDeath = -1;
    int stepsAfterDeath = 0;
    for (int k = 0; k < 2 * 10800 && g.roomName() == "room_farm"; ++k) {
        par_player* before = test::find<par_player>();
        const rt::InstanceId player = before ? before->id : rt::noone;
        if (!killedOne) {
            if (auto* e = test::find<par_enemy>()) {
                efix::shotOn(e->x, e->y - 10, 100);
                killedOne = true;
            }
        }
        const int particles = rt::part_particles_count(global.particles_over);
        g.step();
        auto* p = rt::instance_of<par_player>(player);
        if (p && p->hp < p->hpMax && p->invulnerable > 0) hurt = true;
        if (player != rt::noone && !p) {
            deathBurst = rt::part_particles_count(global.particles_over) >= particles + 8;
            moneyAtDeath = lc()->session.money();
        }
        if (!test::find<par_player>() && g.roomName() == "room_farm") ++stepsAfterDeath;
    }
    ASSERT_EQ(g.roomName(), "room_gameover");
    EXPECT_TRUE(hurt);
    EXPECT_TRUE(deathBurst);
    EXPECT_EQ(moneyAtDeath, 5);
    // Two seconds after the player is gone (the death step itself counts down once).
    EXPECT_EQ(stepsAfterDeath, 120);
    EXPECT_EQ(global.playerday, 1);
    EXPECT_EQ(global.playercash, 5);
    // Shot on the ground by the night's peons: the game-over screen teaches the jump.
    const GameEnd& end = run_stats().end;
    EXPECT_TRUE(end.fell);
    EXPECT_TRUE(end.shotBy == static_cast<std::size_t>(EnemyKind::obj_enemy_peon) ||
                end.shotBy == static_cast<std::size_t>(EnemyKind::obj_enemy_peon_planthunter));
    EXPECT_FALSE(end.outOfRounds);
    EXPECT_EQ(end.money, 5);
    EXPECT_EQ(game_over_tip(end, 1, 0).rfind("Jump (Space): nothing hits you in the air", 0), 0u);

    // A new game starts clean: day 1, no money, no enemy, no shot left over.
    rt::room_goto(core::kRoomFarm);
    g.step();
    ASSERT_EQ(g.roomName(), "room_farm");
    EXPECT_EQ(lc()->session.dayNumber(), 1);
    EXPECT_EQ(lc()->session.day(), 1);
    EXPECT_EQ(lc()->session.money(), 0);
    EXPECT_EQ(test::count<par_enemy>(), 0);
    EXPECT_EQ(test::count<par_shot>(), 0);
    EXPECT_EQ(test::count<par_player>(), 1);
    EXPECT_EQ(test::find<par_player>()->hp, test::find<par_player>()->hpMax);
}

TEST(NightDeath, EscapeFromTheGameOverRoomGoesToTheMenu) {
    test::Game g({.room = "room_farm", .seed = 5});
    rt::instance_destroy(test::find<par_player>());
    g.step(121);
    ASSERT_EQ(g.roomName(), "room_gameover");
    g.tapKey(rt::vk_escape);
    g.step();
    EXPECT_EQ(g.roomName(), "room_menu");
}

}  // namespace
