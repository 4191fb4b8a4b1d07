// A controller plugged in, used and pulled out, through SDL's virtual joystick
// and the window's own event loop (SDL's dummy video driver: no display needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/pad_input.h"
#include "player/par_player.h"
#include "runtime/platform.h"
#include "support/farm_fixture.h"
#include "support/harness.h"

namespace {

// Drives a virtual SDL joystick and checks what comes out the other end, first as the pad state
// the window reports, then as movement, aim and shots in a running game. The window has to exist
// before plug() attaches a device, and values set on stick_ are read back through the next poll().
// plug() and unplug() change index_ and stick_ together, and an index_ of -1 means there is
// nothing to detach.
class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the window is created, because SDL chooses its video driver when video
        // starts; the final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy display never gives its window the focus, and a window out of
        // focus hears no controller.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string err;
        rt::WindowOptions wo;
        wo.fullscreen = false;
        window_ = rt::platform_create_window(wo, err);
        ASSERT_TRUE(window_) << err;
    }
    void TearDown() override {
        // A test may end with the pad still in, as the first one does after plugging it back, so
        // it is detached while SDL is still running.
        if (index_ >= 0) unplug();
        rt::platform_destroy_window(window_);
        rt::platform_quit();
        unsetenv("SDL_VIDEODRIVER");
    }
    void plug() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every axis and button where the controller layout has it.
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        // Bit n stands for button n, as it does for the axes: six axes give (1 << 6) - 1 = 63,
        // bits 0 to 5.
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_TRUE(stick_) << SDL_GetError();
    }
    void unplug() {
        SDL_JoystickClose(stick_);
        SDL_JoystickDetachVirtual(index_);
        // Keeps TearDown from detaching the same device twice.
        index_ = -1;
        stick_ = nullptr;
    }
    rt::GamepadState poll() {
        events_.clear();
        window_->pollEvents(events_);
        return window_->gamepad();
    }
    rt::PlatformWindow* window_ = nullptr;
    SDL_Joystick* stick_ = nullptr;
    int index_ = -1;
    std::vector<rt::InputEvent> events_;
};

TEST_F(VirtualPad, PluggedInItReportsSticksTriggersAndButtonsAndPulledOutNothing) {
    EXPECT_FALSE(poll().connected);
    plug();
    rt::GamepadState s = poll();
    ASSERT_TRUE(s.connected) << "the controller is opened when it arrives";
    EXPECT_EQ(s.leftX, 0);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_START, 1);
    s = poll();
    // The raw range is lopsided, -32768 to 32767, so the tolerance accepts 32767 / 32768 = 0.99997
    // as full tilt.
    EXPECT_NEAR(s.leftX, 1, 1e-3);
    EXPECT_NEAR(s.rightY, -1, 1e-3);
    EXPECT_NEAR(s.rightTrigger, 1, 1e-3);
    EXPECT_TRUE(s.a);
    EXPECT_TRUE(s.rightShoulder);
    EXPECT_TRUE(s.start);
    EXPECT_FALSE(s.b);
    EXPECT_FALSE(s.y);
    unplug();
    s = poll();
    EXPECT_FALSE(s.connected);
    // The stick was at full tilt when pulled out, so this catches a stale reading.
    EXPECT_EQ(s.leftX, 0);
    EXPECT_FALSE(s.a);
    plug();  // and back again
    EXPECT_TRUE(poll().connected);
}

TEST_F(VirtualPad, WalksAimsAndFiresThePlayer) {
    test::Game g({.room = "room_farm"});
    par_player* p = fixture::farmPlayer();
    plug();
    app::PadInput pad;
    auto frame = [&](int n) {
        for (int i = 0; i < n; ++i) {
            rt::GamepadState s = poll();
            std::vector<rt::InputEvent> ev;
            pad.update(s, app::pad_scene(), ev);
            // Handed over before g.step(), so the step acts on the pad state polled in this same
            // pass.
            for (const rt::InputEvent& e : ev) rt::world_input(e);
            g.step();
        }
    };
    frame(40);  // the gun's start-up delay
    const double x0 = p->x, ammo0 = p->ammo[2];
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame(20);
    // 60 over 20 steps is 3 a step.
    EXPECT_NEAR(p->x, x0 - 60, 1e-6) << "walked left";
    EXPECT_NEAR(rt::mouse_y, p->gunPivotY(), 1e-6) << "aims right, level with the gun";
    EXPECT_GT(rt::mouse_x, p->x);
    EXPECT_LT(p->ammo[2], ammo0) << "fired";
    unplug();
    // One step lets the release reach the player before x1 is taken; the five after it must not
    // move him.
    frame(1);
    const double x1 = p->x;
    frame(5);
    EXPECT_EQ(p->x, x1) << "a pulled-out pad lets go of everything";
}

}  // namespace
