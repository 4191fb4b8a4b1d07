// Start-up, the globals' start values and the game controller.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/obj_data.h"
#include "game/game.h"
#include "game/obj_gamecontroller.h"
#include "game/state.h"
#include "player/par_player.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/objects.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

// An object's parent by index is its parent class, so the families that `with`,
// collisions and instance counts walk, and the variables a dump lists, are the
// classes' own. Every object the game defines is numbered by start-up.
TEST(Startup, EveryObjectsParentIsItsBaseClass) {
    test::Game g;
    int checked = 0;
    for (rt::ObjectIndex o = 0; o < rt::object_count(); ++o) {
        const std::string& name = rt::object_get_name(o);
        if (name.rfind("obj_", 0) != 0 && name.rfind("par_", 0) != 0) continue;
        std::unique_ptr<rt::Instance> inst = rt::object_make(o);
        ASSERT_TRUE(inst) << name;
        ++checked;
        for (rt::ObjectIndex q = 0; q < rt::object_count(); ++q) {
            const std::string& other = rt::object_get_name(q);
            if (other.rfind("obj_", 0) != 0 && other.rfind("par_", 0) != 0) continue;
            // The class test on a real instance must agree with the parent table for every pair,
            // in both directions, so a missing parent link fails just as a surplus one does. The
            // pair of an object with itself is included.
            EXPECT_EQ(rt::object_class_holds(q, *inst), rt::object_is_ancestor(o, q))
                << name << " / " << other;
        }
    }
    // Without this floor the loop would also pass if no names matched the prefixes.
    EXPECT_GE(checked, 60);
    for (const char* name : {"obj_weapon_test_1", "par_enemy_mega", "obj_despawn_effect"})
        EXPECT_NE(rt::object_find(name), rt::noone) << name;
}

TEST(Startup, GoesThroughTheSetupRoomToTheMenuWithTheGlobalsSet) {
    test::Game g;
    EXPECT_EQ(g.roomName(), "room_menu");
    EXPECT_EQ(rt::room_last(), 6);
    EXPECT_TRUE(rt::window_get_fullscreen());
    EXPECT_EQ(rt::window_get_cursor(), -1);
    EXPECT_EQ(test::count<obj_gamecontroller>(), 1);
    EXPECT_EQ(test::count<obj_data>(), 1);
    EXPECT_EQ(global.debug, 0);
    // The layer handles stay unset here, because the farm's level controller is what fills them
    // in.
    EXPECT_EQ(global.layerInstance, rt::noone);
    EXPECT_EQ(global.layerControl, rt::noone);
    EXPECT_EQ(global.volumeSFX, 0.75);
    EXPECT_EQ(global.volumeMusic, 0.75);
    EXPECT_EQ(global.playercash, 0);
    EXPECT_EQ(global.playerday, 0);
    auto* data = test::find<obj_data>();
    // At this point the globals hold the tracks' own sound numbers. Once music is started they
    // hold what audio_play_sound returned instead.
    EXPECT_EQ(global.dayMusic, data->dayTrack[0]);
    EXPECT_EQ(global.nightMusic, data->nightTrack[0]);
    EXPECT_EQ(global.dayMusicVol, 1);
    EXPECT_EQ(global.nightMusicVol, 0);
    for (double t : data->dayTrack) EXPECT_GE(t, 0);
    for (double t : data->nightTrack) EXPECT_GE(t, 0);
    // Every room from the menu on shows the fixed camera rectangle.
    for (int r = 1; r <= 6; ++r) {
        rt::room_goto(r);
        g.step();
        double x, y, w, h;
        rt::view_current_rect(x, y, w, h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 960);
        EXPECT_EQ(h, 512);
        // Exactly one of each in every room: they must survive the room change, and no room may
        // add a second.
        EXPECT_EQ(test::count<obj_gamecontroller>(), 1) << rt::room_get_name(r);
        EXPECT_EQ(test::count<obj_data>(), 1) << rt::room_get_name(r);
    }
}

TEST(Startup, DevelopmentStartRoomSkipsTheMenu) {
    // Naming a start room skips the menu but not the set-up, which the game controller and the
    // 0.75 volume show.
    test::Game g({.room = "room_credits"});
    EXPECT_EQ(g.roomName(), "room_credits");
    EXPECT_EQ(test::count<obj_gamecontroller>(), 1);
    EXPECT_EQ(global.volumeMusic, 0.75);
}

TEST(GameController, EscapeQuitsFromTheMenuAndReturnsToItFromAnywhereElse) {
    for (const char* room :
         {"room_farm", "room_intro", "room_intro1", "room_credits", "room_gameover"}) {
        test::Game g({.room = room});
        auto* data = test::find<obj_data>();
        // Both tracks are started by hand so that every room has music for Escape to stop, whether
        // or not it plays its own.
        global.dayMusic = rt::audio_play_sound(static_cast<int>(data->dayTrack[1]), 100, false);
        global.nightMusic = rt::audio_play_sound(static_cast<int>(data->nightTrack[1]), 100, false);
        g.step();
        // If the track were not sounding here, the check after Escape would prove nothing.
        ASSERT_TRUE(rt::audio_is_playing(global.dayMusic));
        g.tapKey(rt::vk_escape);
        EXPECT_EQ(g.roomName(), "room_menu") << room;
        // The same key quits from the menu, so one press must not both go there and end the game.
        EXPECT_FALSE(rt::game_ended());
        EXPECT_FALSE(rt::audio_is_playing(global.dayMusic)) << room;
        EXPECT_FALSE(rt::audio_is_playing(global.nightMusic)) << room;
    }
    test::Game g;
    g.tapKey(rt::vk_escape);
    EXPECT_TRUE(rt::game_ended());
}

TEST(GameController, CursorFollowsTheMouseOutsideTheFarm) {
    for (const char* room : {"room_menu", "room_credits", "room_farm"}) {
        test::Game g({.room = room, .pixels = true});
        // Without a player the farm shows no cursor at all: the game controller leaves it to the
        // draw controller.
        rt::instance_destroy(rt::object_find("par_player"));
        g.mouse(300, 300);
        g.step();
        test::Image before = g.screenshot();
        g.mouse(600, 200);
        g.step();
        test::Image after = g.screenshot();
        int changed = 0;
        // The box surrounds the first mouse position, 300,300, and lies far from the second,
        // 600,200. A difference in it means the cursor was drawn there before and has moved away.
        for (int y = 296; y < 320; ++y)
            for (int x = 296; x < 316; ++x) changed += before.at(x, y) != after.at(x, y);
        if (std::string(room) == "room_farm")
            EXPECT_EQ(changed, 0) << "the farm draws its own cursor";
        else
            EXPECT_GT(changed, 10) << room;
    }
}

TEST(GameController, DebugBannerOnlyInTheMenuAndOnlyInDebugMode) {
    struct Case {
        const char* room;
        double debug;
        bool banner;
    };
    for (Case c : {Case{"room_menu", 0, false}, Case{"room_menu", 1, true},
                   Case{"room_credits", 1, false}}) {
        test::Game g({.room = c.room, .pixels = true});
        // Start-up sets debug to 0, so it has to be changed after the game is built.
        global.debug = c.debug;
        // The mouse is parked outside the rectangle counted below, so no cursor pixels get into
        // the count.
        g.mouse(900, 500);
        g.step();
        test::Image img = g.screenshot();
        int magenta = img.count(95, 95, 400, 130, 255, 0, 255, 10);
        EXPECT_EQ(magenta > 0, c.banner) << c.room << " debug " << c.debug;
        if (c.banner) {
            // The banner must leave the draw colour at black, or its magenta would carry over into
            // whatever is drawn next without setting a colour.
            EXPECT_EQ(rt::draw_get_colour(), 0);
        }
    }
}

// The state dump without the step counter, which paused steps still advance.
std::string stateWithoutStep() {
    std::string j = game::state_dump_json();
    const auto at = j.find("\"step\": ");
    // Cuts from the key up to the comma after its value, leaving the comma: "step": 42, becomes a
    // lone comma. The result is no longer valid JSON, which is fine because it is only compared as
    // text. Without the key the dump is returned whole.
    if (at != std::string::npos) j.erase(at, j.find(',', at) - at);
    return j;
}

TEST(Pause, PStopsTheWorldPAgainOrAClickGoesOnEscapeGoesToTheMenu) {
    test::Game g({.room = "room_farm"});
    g.step(40);
    auto* p = test::find<par_player>();
    ASSERT_TRUE(p);
    // The key stays down through the pause, so the player should move again on resuming with no
    // new press.
    g.keyDown('D');  // walking right all along
    g.step(2);
    g.tapKey('P');  // the step of the press still runs
    // Read after the tap, whose own step still moves the player, so this is where the pause caught
    // him.
    const double x = p->x;
    EXPECT_TRUE(rt::world_paused());
    const std::string before = stateWithoutStep();
    g.step(30);
    // Comparing the whole dump catches anything that moves or counts down during the pause, not
    // just the player.
    EXPECT_EQ(stateWithoutStep(), before) << "a paused step changes nothing";

    g.tapKey('P');
    EXPECT_FALSE(rt::world_paused());
    g.step(2);
    EXPECT_GT(p->x, x) << "going on";

    // A click goes on too, and is not also a shot.
    g.tapKey('P');
    const double ammo = p->ammo[2];
    // The button is held for six steps, the first of which ends the pause, so neither the press
    // nor the holding may cost ammo.
    g.buttonDown(rt::mb_left);
    g.step();
    EXPECT_FALSE(rt::world_paused());
    g.step(5);
    g.buttonUp(rt::mb_left);
    EXPECT_EQ(p->ammo[2], ammo);

    g.tapKey('P');
    // Escape has to be read while the world is paused, and leaving must also lift the pause, or
    // the menu would be frozen.
    g.tapKey(rt::vk_escape);
    EXPECT_EQ(g.roomName(), "room_menu");
    EXPECT_FALSE(rt::world_paused());
    g.tapKey('P');
    EXPECT_FALSE(rt::world_paused()) << "P pauses only the farm";
}

}  // namespace
