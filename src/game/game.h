#pragma once
// Puts the game into a fresh world: objects, scripts, default sprites, rooms.
#include <string>

#include "core/registry.h"

namespace game {

// Assets must be loaded. Resets the world, registers everything and adds the
// seven rooms; fails with a message naming anything the game needs and lacks.
bool setup(std::string& error);

// The room that start-up goes to instead of the menu (development), or -1.
void set_start_room(int room);
int start_room();

void register_core();
rt::RoomDef room_setup_def();
rt::RoomDef room_farm_def();

}  // namespace game
