/*
 * Wraps each room change, and the end of the game, in a function without parameters that a button
 * can hold as its script and NA_SCRIPT can name.
 */
#include "ui/room_flow.h"

#include "core/registry.h"
#include "runtime/runtime.h"

void scr_goto_menu() {
    rt::room_goto(core::kRoomMenu);
}
NA_SCRIPT(scr_goto_menu)
void scr_goto_credits() {
    rt::room_goto(core::kRoomCredits);
}
NA_SCRIPT(scr_goto_credits)
void scr_goto_intro() {
    rt::room_goto(core::kRoomIntro);
}
NA_SCRIPT(scr_goto_intro)
void scr_goto_intro1() {
    rt::room_goto(core::kRoomIntro1);
}
NA_SCRIPT(scr_goto_intro1)
void scr_goto_farm() {
    rt::room_goto(core::kRoomFarm);
}
NA_SCRIPT(scr_goto_farm)
void scr_endgame() {
    rt::game_end();
}
NA_SCRIPT(scr_endgame)
