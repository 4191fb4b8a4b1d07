#pragma once
// What the top of the game calls to register the menus and scenes, and their rooms.
#include "runtime/runtime.h"

namespace game {
void register_ui();
rt::RoomDef room_menu_def();
rt::RoomDef room_credits_def();
rt::RoomDef room_intro_def();
rt::RoomDef room_intro1_def();
rt::RoomDef room_gameover_def();
}  // namespace game
