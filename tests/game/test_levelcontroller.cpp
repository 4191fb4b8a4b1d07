// The farm's level controller: a new game, the day/night clock, the music
// cross-fade, the field tint, game over and the debug inputs.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/timing.h"
#include "game/game.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/audio.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "support/farm_session_edit.h"
#include "support/harness.h"

namespace {

constexpr int kC = 67, kR = 82, kT = 84;
constexpr int kPhase = 10800;  // sec(180) at 60 steps a second

obj_levelcontroller* lc() {
    return test::find<obj_levelcontroller>();
}

// Nights bring enemies; a clock test must not end in the game-over room.
void keepPlayerAlive() {
    test::find<par_player>()->hp = 1e9;
}

TEST(LevelController, CreateStartsANewGame) {
    test::Game g({.room = "room_farm"});
    ASSERT_EQ(test::count<obj_levelcontroller>(), 1);
    auto* c = lc();
    EXPECT_EQ(global.layerInstance, rt::layer_get_id("Instances"));
    EXPECT_EQ(global.layerControl, rt::layer_get_id("Control"));
    EXPECT_NE(global.layerInstance, -1);
    EXPECT_NE(global.layerControl, -1);
    EXPECT_EQ(rt::ds_grid_width(global.plantGrid), 30);
    EXPECT_EQ(rt::ds_grid_height(global.plantGrid), 16);
    EXPECT_EQ(c->gameOverTimer, 120);
    EXPECT_EQ(c->session.money(), 0);
    EXPECT_EQ(c->session.day(), 1);
    EXPECT_EQ(c->session.dayNumber(), 1);
    EXPECT_EQ(c->session.timeLeft(), kPhase);
    EXPECT_EQ(c->nightAlpha, 0.1);
    EXPECT_EQ(c->nightColor, 65535);
    EXPECT_EQ(c->colorShift, 0);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c->boxes.upgradeBox[i], rt::noone);
    EXPECT_EQ(c->boxes.upgradeBoxXpos[1], 320);
    EXPECT_EQ(c->boxes.upgradeBoxXpos[4], 421);
    EXPECT_EQ(c->boxes.healthBoxXpos, 620);
    EXPECT_EQ(c->boxes.ammoBoxXpos, 680);
    EXPECT_EQ(c->spawns.dayMax, 3);
    // Rows for days 1..3: slots, first appearance, pause after a spawn, per class.
    const std::vector<std::vector<double>> slots = {{0, 0, 0}, {6, 0, 0}, {8, 1, 0}, {10, 1, 0}};
    const std::vector<std::vector<double>> first = {
        {0, 0, 0}, {600, 300, 300}, {600, 9000, 300}, {600, 5400, 300}};
    const std::vector<std::vector<double>> check = {
        {0, 0, 0}, {240, 600, 600}, {240, 600, 600}, {300, 900, 600}};
    EXPECT_EQ(c->spawns.enemySlots, slots);
    EXPECT_EQ(c->spawns.enemySpawnFirstAppear, first);
    EXPECT_EQ(c->spawns.enemySpawnCheckTimeBase, check);
    EXPECT_EQ(c->spawns.enemySpawnCheckTime, (std::array<double, 3>{240, 600, 600}));
    // One track of each phase plays, both at fade level 0 until the first step.
    EXPECT_TRUE(rt::audio_is_playing(global.dayMusic));
    EXPECT_TRUE(rt::audio_is_playing(global.nightMusic));
    EXPECT_EQ(global.dayMusicVol, 0);
    EXPECT_EQ(global.nightMusicVol, 0);
    // The level controller exists before the player, whose Create reads the layers.
    EXPECT_LT(c->id, test::find<par_player>()->id);
}

TEST(LevelController, EveryPhaseLastsThreeMinutesAndDawnRaisesTheDay) {
    test::Game g({.room = "room_farm"});
    keepPlayerAlive();
    auto* c = lc();
    struct Expect {
        int steps;
        double isDay, dayNumber, left;
    } marks[] = {
        {kPhase - 1, 1, 1, 1},  {1, 0, 1, kPhase},  // dusk: still day 1
        {kPhase - 1, 0, 1, 1},  {1, 1, 2, kPhase},  // dawn
        {kPhase, 0, 2, kPhase}, {kPhase, 1, 3, kPhase},
    };
    for (const Expect& m : marks) {
        g.step(m.steps);
        EXPECT_EQ(c->session.day(), m.isDay) << "at step " << rt::world_step_count();
        EXPECT_EQ(c->session.dayNumber(), m.dayNumber) << "at step " << rt::world_step_count();
        EXPECT_EQ(c->session.timeLeft(), m.left) << "at step " << rt::world_step_count();
    }
}

TEST(LevelController, DuskResetsTheSpawnCountdownsFromTheDaysRow) {
    test::Game g({.room = "room_farm"});
    auto* c = lc();
    for (double day : {2.0, 7.0}) {  // day 7 uses day 3's row
        test::set_day(c->session, 1);
        test::set_day_number(c->session, day);
        c->spawns.enemySpawnCheckTime = {1, 1, 1};
        test::set_time_left(c->session, 1);
        g.step();
        ASSERT_EQ(c->session.day(), 0);
        const int row = day > 3 ? 3 : static_cast<int>(day);
        // The night's first spawn test runs in the dusk step itself and counts down once.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c->spawns.enemySpawnCheckTime[k],
                      c->spawns.enemySpawnCheckTimeBase[row][k] - 1)
                << day;
    }
}

TEST(LevelController, DebugTEndsThePhaseFiveStepsLaterAndTheNextOneIsWhole) {
    test::Game g({.room = "room_farm"});
    keepPlayerAlive();
    global.debug = 1;
    auto* c = lc();
    g.step(100);
    g.tapKey(kT);  // the press's own step is the first of the five
    g.step(3);
    EXPECT_EQ(c->session.day(), 1);
    EXPECT_EQ(c->session.timeLeft(), 1);
    g.step();
    EXPECT_EQ(c->session.day(), 0);
    EXPECT_EQ(c->session.timeLeft(), kPhase);
    g.step(kPhase - 1);
    EXPECT_EQ(c->session.day(), 0);
    g.step();
    EXPECT_EQ(c->session.day(), 1);
    EXPECT_EQ(c->session.dayNumber(), 2);
}

TEST(LevelController, DebugInputsDoNothingWithoutDebugMode) {
    for (double debug : {0.0, 0.5}) {  // on only above 0.5
        test::Game g({.room = "room_farm"});
        ASSERT_EQ(global.debug, 0);
        global.debug = debug;
        auto* c = lc();
        const int id = c->id;
        for (int key : {kC, kR, kT}) g.tapKey(key);
        g.click(300, 300, rt::mb_middle);
        g.step();
        ASSERT_EQ(test::count<obj_levelcontroller>(), 1) << debug;
        EXPECT_EQ(lc()->id, id) << debug;  // no restart
        EXPECT_EQ(c->session.money(), 0) << debug;
        EXPECT_EQ(c->session.timeLeft(), kPhase - 5) << debug;
        ASSERT_EQ(test::count<par_player>(), 1) << debug;
        EXPECT_GT(test::find<par_player>()->hp, 0) << debug;
    }
}

TEST(LevelController, DebugInputsInDebugMode) {
    test::Game g({.room = "room_farm"});
    global.debug = 1;
    g.tapKey(kC);
    g.tapKey(kC);
    EXPECT_EQ(lc()->session.money(), 2000);

    // R restarts the farm: a new controller, a new grid, a new game.
    test::set_day_number(lc()->session, 3);
    const int oldId = lc()->id, oldGrid = global.plantGrid, grids = rt::ds_live_count();
    g.tapKey(kR);
    EXPECT_EQ(rt::ds_live_count(), grids);  // the old game's grids went with it
    ASSERT_EQ(test::count<obj_levelcontroller>(), 1);
    EXPECT_NE(lc()->id, oldId);
    EXPECT_EQ(lc()->session.money(), 0);
    EXPECT_EQ(lc()->session.dayNumber(), 1);
    EXPECT_FALSE(rt::ds_grid_exists(oldGrid));
    EXPECT_TRUE(rt::ds_grid_exists(global.plantGrid));
    EXPECT_EQ(g.roomName(), "room_farm");

    // The middle button anywhere kills every player.
    auto* second = rt::create<par_player>(200, 200, global.layerInstance);
    ASSERT_EQ(test::count<par_player>(), 2);
    second->hp = 5;
    g.click(10, 10, rt::mb_middle);
    // Dead players may already have left; those still here have no hit points.
    rt::with_each<par_player>([](par_player& p) { EXPECT_LE(p.hp, 0); });
}

TEST(LevelController, MusicCrossFadesAndFollowsTheMusicVolume) {
    test::Game g({.room = "room_farm"});
    auto* c = lc();
    const int night1 = global.nightMusic;
    g.step();
    ASSERT_TRUE(rt::audio_is_playing(night1));
    EXPECT_EQ(rt::audio_sound_get_gain(night1), 0);  // silent from the first step on
    g.step(299);
    EXPECT_NEAR(global.dayMusicVol, 0.3, 1e-9);
    EXPECT_EQ(global.nightMusicVol, 0);
    ASSERT_TRUE(rt::audio_is_playing(global.dayMusic));
    EXPECT_NEAR(rt::audio_sound_get_gain(global.dayMusic), 0.3 * 0.75, 1e-6);
    // The night track plays silently through the day.
    if (rt::audio_is_playing(night1)) {
        EXPECT_EQ(rt::audio_sound_get_gain(night1), 0);
    }
    // The menu's volume applies from the next step.
    global.volumeMusic = 0.5;
    g.step();
    EXPECT_NEAR(rt::audio_sound_get_gain(global.dayMusic), 0.301 * 0.5, 1e-6);
    global.volumeMusic = 0.75;
    g.step(699);
    EXPECT_NEAR(global.dayMusicVol, 1, 1e-9);  // full after 1000 steps, and held there
    g.step(50);
    EXPECT_EQ(global.dayMusicVol, 1);

    // Dusk: a new night track rises over 1000 steps while the day track falls over 500.
    const int day1 = global.dayMusic;
    test::set_time_left(c->session, 1);
    g.step();
    EXPECT_NE(global.nightMusic, night1);
    EXPECT_EQ(global.dayMusic, day1);
    EXPECT_NEAR(global.nightMusicVol, 0.001, 1e-9);
    EXPECT_NEAR(global.dayMusicVol, 0.998, 1e-9);
    g.step(249);
    EXPECT_NEAR(global.nightMusicVol, 0.25, 1e-9);
    EXPECT_NEAR(global.dayMusicVol, 0.5, 1e-9);
    ASSERT_TRUE(rt::audio_is_playing(global.nightMusic));
    EXPECT_NEAR(rt::audio_sound_get_gain(global.nightMusic), 0.25 * 0.75, 1e-6);
    if (rt::audio_is_playing(day1)) {
        EXPECT_NEAR(rt::audio_sound_get_gain(day1), 0.5 * 0.75, 1e-6);
    }
    g.step(251);
    EXPECT_EQ(global.dayMusicVol, 0);
    g.step(500);
    EXPECT_NEAR(global.nightMusicVol, 1, 1e-9);

    // Dawn: the same the other way round, with a new day track.
    test::set_time_left(c->session, 1);
    g.step(250);
    EXPECT_NE(global.dayMusic, day1);
    EXPECT_NEAR(global.dayMusicVol, 0.25, 1e-9);
    EXPECT_NEAR(global.nightMusicVol, 0.5, 1e-9);
}

TEST(LevelController, NightTrackStartedAtCreateIsSilentThroughTheWholeFirstDay) {
    test::Game g({.room = "room_farm"});
    const int night1 = global.nightMusic;
    int louder = 0;
    for (int s = 1; s < kPhase; ++s) {
        g.step();
        louder += global.nightMusicVol != 0;
        if (rt::audio_is_playing(night1)) louder += rt::audio_sound_get_gain(night1) != 0;
    }
    ASSERT_EQ(lc()->session.day(), 1);
    EXPECT_EQ(louder, 0);
    g.step();  // dusk: a new night track rises, the first one is left behind
    EXPECT_EQ(lc()->session.day(), 0);
    EXPECT_NE(global.nightMusic, night1);
    EXPECT_NEAR(global.nightMusicVol, 0.001, 1e-9);
}

TEST(LevelController, TintMovesTowardsNightAndBackToTheDayFloor) {
    test::Game g({.room = "room_farm"});
    keepPlayerAlive();
    auto* c = lc();
    g.step(200);  // the first day keeps the faint starting tint
    EXPECT_EQ(c->nightAlpha, 0.1);
    EXPECT_EQ(c->colorShift, 0);
    EXPECT_EQ(c->nightColor, 65535);

    test::set_time_left(c->session, 1);
    struct Mark {
        int frames;
        double alpha, shift;
    } night[] = {
        {1, 0.101, 0.001}, {299, 0.4, 0.3}, {350, 0.75, 0.65}, {350, 0.75, 1.0}, {100, 0.75, 1.0}};
    for (const Mark& m : night) {
        g.step(m.frames);
        ASSERT_EQ(c->session.day(), 0);
        EXPECT_NEAR(c->nightAlpha, m.alpha, 0.0011) << rt::world_step_count();
        EXPECT_NEAR(c->colorShift, m.shift, 0.0011) << rt::world_step_count();
        EXPECT_EQ(c->nightColor, rt::merge_color(65535, 16711680, c->colorShift));
    }
    EXPECT_EQ(c->nightColor, rt::merge_color(65535, 16711680, 1));

    // By day it lightens to 0.15, not back to the first day's 0.1.
    test::set_time_left(c->session, 1);
    Mark day[] = {{300, 0.45, 0.7}, {300, 0.15, 0.4}, {600, 0.15, 0.0}};
    for (const Mark& m : day) {
        g.step(m.frames);
        ASSERT_EQ(c->session.day(), 1);
        EXPECT_NEAR(c->nightAlpha, m.alpha, 0.0011) << rt::world_step_count();
        EXPECT_NEAR(c->colorShift, m.shift, 0.0011) << rt::world_step_count();
    }
    EXPECT_GT(c->nightAlpha, 0.148);
}

TEST(LevelController, GameOverFollowsTwoSecondsAfterThePlayerIsGone) {
    test::Game g({.room = "room_farm"});
    g.step(10);
    EXPECT_EQ(lc()->gameOverTimer, 120);  // no countdown while a player exists
    const int grid = global.plantGrid;
    rt::instance_destroy(test::find<par_player>()->id);
    g.step(100);
    test::set_money(lc()->session, 42.5);
    test::set_day_number(lc()->session, 4);
    g.step(19);
    ASSERT_EQ(g.roomName(), "room_farm");
    EXPECT_EQ(lc()->gameOverTimer, 1);
    EXPECT_EQ(global.playerday, 0);
    g.step();
    EXPECT_EQ(g.roomName(), "room_gameover");
    EXPECT_EQ(global.playerday, 4);
    EXPECT_EQ(global.playercash, 42.5);
    EXPECT_FALSE(rt::ds_grid_exists(grid));  // Clean Up took the planting grid
    EXPECT_EQ(test::count<obj_levelcontroller>(), 0);
}

TEST(LevelController, ANewFarmStartsAtDayOneWithNoMoneyAndLeavesNoGrids) {
    test::Game g({.room = "room_farm"});
    const int live = rt::ds_live_count();
    for (int round = 0; round < 3; ++round) {
        test::set_money(lc()->session, 300);
        test::set_day_number(lc()->session, 5);
        const int grid = global.plantGrid;
        rt::room_goto(core::kRoomMenu);
        g.step();
        EXPECT_FALSE(rt::ds_grid_exists(grid));
        rt::room_goto(core::kRoomFarm);
        g.step();
        ASSERT_EQ(test::count<obj_levelcontroller>(), 1);
        EXPECT_EQ(lc()->session.money(), 0);
        EXPECT_EQ(lc()->session.dayNumber(), 1);
        EXPECT_EQ(rt::ds_live_count(), live) << "round " << round;
    }
}

}  // namespace
