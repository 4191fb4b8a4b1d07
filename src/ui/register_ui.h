#pragma once
// Called once at start-up: numbers this folder's objects in the order dumps have
// always shown, and looks up its assets. Its scripts register where defined.
#include "runtime/runtime.h"

namespace game {
void register_ui();
rt::RoomDef room_menu_def();
rt::RoomDef room_credits_def();
rt::RoomDef room_intro_def();
rt::RoomDef room_intro1_def();
rt::RoomDef room_gameover_def();
}  // namespace game
