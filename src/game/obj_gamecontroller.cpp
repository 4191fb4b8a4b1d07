#include "game/obj_gamecontroller.h"

#include "game/game.h"
#include "core/globals.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "base/base_assets.h"

NA_OBJECT_DEF(obj_gamecontroller, NA_ROOT_OBJECT)

void obj_gamecontroller::keyPress(int key) {
    if (key != rt::vk_escape) return;
    if (rt::room == game::kRoomMenu)
        rt::game_end();
    else
        rt::room_goto(game::kRoomMenu);
}

void obj_gamecontroller::roomEnd() {
    rt::audio_stop_sound(global.dayMusic);
    rt::audio_stop_sound(global.nightMusic);
}

void obj_gamecontroller::drawEnd() {
    if (rt::isTrue(global.debug) && rt::room == game::kRoomMenu) {
        rt::draw_set_colour(16711935);
        rt::draw_text(100, 100, "GLOBAL DEBUG IS ON!!");
        rt::draw_set_colour(0);
    }
    if (rt::room != game::kRoomFarm) rt::draw_sprite(baseAssets.cursor, -1, rt::mouse_x, rt::mouse_y);
}
