#pragma once
// Puts the game into a fresh world: objects, scripts, default sprites, rooms.
#include <string>

#include "runtime/objects.h"
#include "runtime/runtime.h"

namespace game {

// Room indices, in the runtime's room order.
inline constexpr int kRoomSetup = 0, kRoomMenu = 1, kRoomCredits = 2, kRoomIntro = 3,
                     kRoomIntro1 = 4, kRoomGameover = 5, kRoomFarm = 6;

// Assets must be loaded. Resets the world, registers everything and adds the
// seven rooms; fails with a message naming any sprite the game needs and lacks.
bool setup(std::string& error);

// The room that start-up goes to instead of the menu (development), or -1.
void set_start_room(int room);
int start_room();

// Gives an object its default sprite by name; a missing name is reported by setup().
void object_sprite(rt::ObjectIndex obj, const char* spriteName);
// Looks a sprite up by name once; a missing name is reported by setup().
int sprite(const char* name);
// Looks a sound up by name; a missing name is reported by setup().
int sound(const char* name);
// Looks a font up by name; a missing name is reported by setup().
int font(const char* name);

// Per-folder registration, each in its folder (objects, their sprites, scripts).
void register_core();
void register_world();
void register_player();
void register_weapons();
void register_enemies();
void register_farm();
void register_ui();
void register_fx();

// Rooms, each defined where its contents live.
rt::RoomDef room_setup_def();
rt::RoomDef room_menu_def();
rt::RoomDef room_credits_def();
rt::RoomDef room_intro_def();
rt::RoomDef room_intro1_def();
rt::RoomDef room_gameover_def();
rt::RoomDef room_farm_def();

}  // namespace game

// Registers a script's name for dumps: NA_SCRIPT(scr_draw_clock);
#define NA_SCRIPT(fn) ::rt::script_register(#fn, &fn)
