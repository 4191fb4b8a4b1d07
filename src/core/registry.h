#pragma once
// What every folder uses to register itself: asset look-ups by name, whose
// misses start-up reports together, and the room indices.
#include "runtime/objects.h"
#include "runtime/runtime.h"

namespace core {

// Room indices, in the runtime's room order.
inline constexpr int kRoomSetup = 0, kRoomMenu = 1, kRoomCredits = 2, kRoomIntro = 3,
                     kRoomIntro1 = 4, kRoomGameover = 5, kRoomFarm = 6;

// Gives an object its default sprite by name; a missing name is reported by setup().
void object_sprite(rt::ObjectIndex obj, const char* spriteName);
// Looks a sprite up by name once; a missing name is reported by setup().
int sprite(const char* name);
// Looks a sound up by name; a missing name is reported by setup().
int sound(const char* name);
// Looks a font up by name; a missing name is reported by setup().
int font(const char* name);
// Looks an object up by name; a missing name is reported by setup().
rt::ObjectIndex object(const char* name);

// True when some look-up missed; `list` names every miss.
bool registry_missing(std::string& list);
void registry_clear();

}  // namespace core
