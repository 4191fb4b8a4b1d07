// A game controller through the keyboard and mouse input: walking, aiming,
// firing, taking, slots, jumping, the pause and Escape in the field; moving between
// buttons and pressing them in the menus.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/pad_input.h"
#include "core/globals.h"
#include "player/par_player.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "support/harness.h"
#include "ui/assist_panel.h"
#include "ui/obj_button.h"
#include "weapons/par_shot.h"

namespace {

using fixture::farmPlayer;

// The frame loop's part: the pad's state becomes input before each step.
struct Pad {
    app::PadInput input;
    rt::GamepadState state;
    std::vector<rt::InputEvent> last;
    Pad() { state.connected = true; }
    void step(test::Game& g, int n = 1) {
        for (int i = 0; i < n; ++i) {
            last.clear();
            input.update(state, app::pad_scene(), last);
            for (const rt::InputEvent& e : last) rt::world_input(e);
            g.step();
        }
    }
    void tap(test::Game& g, bool rt::GamepadState::*button) {
        state.*button = true;
        step(g);
        state.*button = false;
        step(g);
    }
};

struct StickCase {
    double x, y;
    double dx, dy;  // the walk, in pixels per step
};

TEST(Pad, LeftStickWalksInEightDirectionsOutsideTheDeadZone) {
    const double d = 0.72 * 3;
    const StickCase cases[] = {
        {1, 0, 3, 0},
        {-1, 0, -3, 0},
        {0, -1, 0, -3},
        {0, 1, 0, 3},
        {0.7, 0.7, d, d},
        {-0.6, -0.6, -d, -d},
        {0.2, 0.1, 0, 0},   // inside the dead zone: no
                            // drift
        {0.9, 0.15, 3, 0},  // nearly straight: straight
    };
    for (const StickCase& c : cases) {
        test::Game g({.room = "room_farm"});
        par_player* p = farmPlayer();
        Pad pad;
        pad.step(g);
        const double x0 = p->x, y0 = p->y;
        pad.state.leftX = c.x;
        pad.state.leftY = c.y;
        pad.step(g, 10);
        EXPECT_NEAR(p->x - x0, 10 * c.dx, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(p->y - y0, 10 * c.dy, 1e-6) << c.x << "," << c.y;
        pad.state.leftX = pad.state.leftY = 0;
        pad.step(g);
        const double x1 = p->x;
        pad.step(g, 5);
        EXPECT_EQ(p->x, x1) << "a centred stick stops the walk";
    }
}

TEST(Pad, RightStickAimsAtAFixedReachThatFollowsThePlayerUntilTheMouseMoves) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    Pad pad;
    pad.step(g);
    pad.state.rightX = 0;
    pad.state.rightY = -0.9;  // up
    pad.step(g);
    EXPECT_NEAR(rt::mouse_x, p->x, 1e-6);
    EXPECT_NEAR(rt::mouse_y, p->gunPivotY() - app::kPadAimReach, 1e-6)
        << "from where the gun turns";
    EXPECT_NEAR(p->mouseDir, 90, 5) << "up, turned by the muzzle's offset";
    pad.state.rightY = 0;  // let go: the aim keeps its direction
    pad.state.leftX = 1;
    pad.step(g, 10);
    EXPECT_NEAR(rt::mouse_x, p->x, 3.01) << "the crosshair walks with the player";
    EXPECT_NEAR(p->mouseDir, 90, 8);
    pad.input.mouseMoved();  // the real mouse takes over
    g.mouse(100, 100);
    pad.step(g, 3);
    EXPECT_EQ(rt::mouse_x, 100);
    EXPECT_EQ(rt::mouse_y, 100);
}

TEST(Pad, RightTriggerFiresAndLeftTriggerOrAThrows) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    Pad pad;
    pad.step(g, 40);               // the start-up delay of the gun has run out
    pad.state.rightTrigger = 0.3;  // not pulled far enough
    pad.step(g, 10);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
    pad.state.rightTrigger = 1;
    pad.step(g, 3);
    EXPECT_GT(test::count<obj_shot_player>(), 0);
    EXPECT_LT(p->ammo[2], 100);
    pad.state.rightTrigger = 0;
    pad.step(g);

    for (bool byTrigger : {false, true}) {
        p->heldItem = 2;
        p->heldItemSprite = 0;
        if (byTrigger) {
            pad.state.leftTrigger = 1;
            pad.step(g);
            pad.state.leftTrigger = 0;
            pad.step(g);
        } else {
            pad.tap(g, &rt::GamepadState::a);
        }
        EXPECT_EQ(p->heldItem, 0) << (byTrigger ? "left trigger" : "A")
                                  << ": nothing to take here, the hands are emptied";
    }
}

TEST(Pad, ShouldersStepThroughTheOwnedSlotsAndYJumps) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    Pad pad;
    pad.step(g, 2);
    ASSERT_EQ(p->gunEquipped, 2);
    pad.tap(g, &rt::GamepadState::rightShoulder);  // slots 3 and 4 are not owned
    EXPECT_EQ(p->gunEquipped, 1);
    pad.tap(g, &rt::GamepadState::rightShoulder);
    EXPECT_EQ(p->gunEquipped, 2);
    pad.tap(g, &rt::GamepadState::leftShoulder);
    EXPECT_EQ(p->gunEquipped, 1);

    pad.state.y = true;
    pad.step(g);
    EXPECT_GT(p->z, 0);
    pad.state.y = false;
    pad.step(g);
}

TEST(Pad, InTheMenuTheStickMovesBetweenButtonsAndAPressesThem) {
    test::Game g;
    ASSERT_EQ(g.roomName(), "room_menu");
    Pad pad;
    g.mouse(480, 500);  // below every button: down finds none ahead and goes to the nearest
    pad.step(g);
    pad.tap(g, &rt::GamepadState::dpadDown);
    EXPECT_NEAR(rt::mouse_y, 411, 1) << "a volume row's button";
    g.mouse(0, 0);  // off every button: the push goes from the mouse
    pad.step(g);
    auto spots = button_spots();
    ASSERT_EQ(spots.size(), 7u)
        << "three text buttons and four plus/minus; the labels take no click";
    pad.state.dpadDown = true;
    pad.step(g);
    pad.state.dpadDown = false;
    pad.step(g);
    // Down from (0, 0), straightest first: the music row's minus.
    EXPECT_NEAR(rt::mouse_x, 360, 1);
    EXPECT_NEAR(rt::mouse_y, 371, 1);
    const double firstY = rt::mouse_y;
    pad.state.leftY = -1;  // up, by the stick
    pad.step(g);
    pad.state.leftY = 0;
    pad.step(g);
    EXPECT_LT(rt::mouse_y, firstY);
    for (int i = 0; i < 6; ++i) {  // up and up: to the top button
        pad.state.dpadUp = (i % 2) == 0;
        pad.step(g);
    }
    ASSERT_EQ(g.roomName(), "room_menu");
    pad.state.a = true;
    pad.step(g);
    EXPECT_EQ(g.roomName(), "room_intro") << "the top button starts the game";
    pad.step(g, 5);
    EXPECT_EQ(g.roomName(), "room_intro") << "A held into the next room does not press again";
    pad.state.a = false;
    pad.step(g);
}

// The assists the frame loop draws below the volumes: down from EXIT is the
// middle one, sideways the others; A clicks where the pointer is.
TEST(Pad, TheMenusAssistsAreReachedBelowTheVolumes) {
    test::Game g;
    app::PadInput input;
    rt::GamepadState state;
    state.connected = true;
    std::vector<rt::InputEvent> out;
    const auto push = [&](bool rt::GamepadState::*button) {
        for (bool on : {true, false}) {
            state.*button = on;
            out.clear();
            input.update(state, app::pad_scene(false, true), out);
            for (const rt::InputEvent& e : out) rt::world_input(e);
            g.step();
        }
    };
    g.mouse(480, 305);  // on EXIT
    g.step();
    const auto spots = assist_spots();
    push(&rt::GamepadState::dpadDown);
    EXPECT_EQ(rt::mouse_x, spots[1].x);
    EXPECT_EQ(rt::mouse_y, spots[1].y);
    EXPECT_EQ(assist_button_at(rt::mouse_x, rt::mouse_y), AssistButton::hearts);
    push(&rt::GamepadState::dpadRight);
    EXPECT_EQ(assist_button_at(rt::mouse_x, rt::mouse_y), AssistButton::invincible);
    push(&rt::GamepadState::dpadLeft);
    push(&rt::GamepadState::dpadLeft);
    EXPECT_EQ(assist_button_at(rt::mouse_x, rt::mouse_y), AssistButton::speed);
    state.a = true;
    out.clear();
    input.update(state, app::pad_scene(false, true), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, rt::InputEvent::Kind::Button);
    EXPECT_EQ(out[0].code, rt::mb_left);
    EXPECT_TRUE(out[0].down) << "the click the frame loop takes for the speed button";
}

TEST(Pad, MinusAndPlusAreReachedSidewaysAndChangeTheVolume) {
    test::Game g;
    Pad pad;
    auto spots = button_spots();
    ASSERT_FALSE(spots.empty());
    // Start on EXIT (the lowest text button), then down to a volume row and right.
    const ButtonSpot* exit = nullptr;
    for (const ButtonSpot& s : spots)
        if (std::abs(s.x - 480) < 1 && (!exit || s.y > exit->y)) exit = &s;
    ASSERT_TRUE(exit);
    g.mouse(exit->x, exit->y);
    pad.step(g);
    const double before = global.volumeMusic;
    pad.tap(g, &rt::GamepadState::dpadDown);
    pad.tap(g, &rt::GamepadState::dpadRight);
    pad.tap(g, &rt::GamepadState::a);
    EXPECT_NEAR(global.volumeMusic, before + 0.05, 1e-9) << "the music row's plus";
}

TEST(Pad, StartIsEscapeBackPausesAndAwayReleasesWhatThePadHolds) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    Pad pad;
    pad.step(g);
    pad.state.leftX = 1;
    pad.step(g, 3);
    std::vector<rt::InputEvent> up;
    pad.input.release(up);
    for (const rt::InputEvent& e : up) rt::world_input(e);
    g.step();
    const double x = p->x;
    g.step(5);
    EXPECT_EQ(p->x, x) << "released while the stick is still pushed";

    pad.tap(g, &rt::GamepadState::back);
    EXPECT_TRUE(rt::world_paused()) << "Back pauses";
    pad.tap(g, &rt::GamepadState::back);
    EXPECT_FALSE(rt::world_paused()) << "and goes on";

    pad.tap(g, &rt::GamepadState::start);
    EXPECT_EQ(g.roomName(), "room_menu");
}

TEST(Pad, NoPadNoInput) {
    test::Game g({.room = "room_farm"});
    Pad pad;
    pad.state = rt::GamepadState{};  // unplugged: whatever it last held is let go
    pad.state.leftX = 1;
    pad.state.a = true;
    pad.step(g);
    EXPECT_TRUE(pad.last.empty());
}

}  // namespace
