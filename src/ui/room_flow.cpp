#include "ui/room_flow.h"

#include "core/registry.h"
#include "runtime/runtime.h"

void scr_goto_menu() { rt::room_goto(game::kRoomMenu); }
void scr_goto_credits() { rt::room_goto(game::kRoomCredits); }
void scr_goto_intro() { rt::room_goto(game::kRoomIntro); }
void scr_goto_intro1() { rt::room_goto(game::kRoomIntro1); }
void scr_goto_farm() { rt::room_goto(game::kRoomFarm); }
void scr_endgame() { rt::game_end(); }
