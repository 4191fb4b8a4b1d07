#include "game/obj_gamecontroller.h"

#include "base/base_assets.h"
#include "core/globals.h"
#include "game/game.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "ui/obj_button.h"

namespace {
bool pauseShown = false;  // the paused picture is drawn once, over the last frame
}

void obj_gamecontroller::keyPress(int key) {
    if (key == kKeyPause && rt::room == core::kRoomFarm) {
        // The world stops from the next step, as when the window loses the focus.
        rt::world_set_paused(true);
        pauseShown = false;
        return;
    }
    if (key != rt::vk_escape) return;
    if (rt::room == core::kRoomMenu)
        rt::game_end();
    else
        rt::room_goto(core::kRoomMenu);
}

void scr_pause_step() {
    if (rt::keyboard_check_pressed(rt::vk_escape)) {
        rt::room_goto(core::kRoomMenu);  // the room change ends the pause
        return;
    }
    if (rt::keyboard_check_pressed(obj_gamecontroller::kKeyPause) ||
        rt::mouse_check_button_pressed(rt::mb_left) ||
        rt::mouse_check_button_pressed(rt::mb_right)) {
        // The click that goes on is not also a shot or a throw.
        rt::mouse_clear(rt::mb_left);
        rt::mouse_clear(rt::mb_right);
        rt::world_set_paused(false);
        return;
    }
    if (!pauseShown) {
        draw_paused_overlay({"Paused", "P: go on", "Escape: to the menu"});
        pauseShown = true;
    }
}

bool pause_overlay_up() {
    return rt::world_paused() && pauseShown;
}

void obj_gamecontroller::roomEnd() {
    rt::audio_stop_sound(global.dayMusic);
    rt::audio_stop_sound(global.nightMusic);
}

void obj_gamecontroller::drawEndPaint() const {
    if (rt::isTrue(global.debug) && rt::room == core::kRoomMenu) {
        rt::draw_set_colour(16711935);
        rt::draw_text(100, 100, "GLOBAL DEBUG IS ON!!");
        rt::draw_set_colour(0);
    }
    if (rt::room != core::kRoomFarm)
        rt::draw_sprite(baseAssets.cursor, -1, rt::mouse_x, rt::mouse_y);
}
