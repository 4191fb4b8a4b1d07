#pragma once
// Called once at start-up: numbers this folder's objects in the order dumps have
// always shown, and looks up its assets. Its scripts register where defined.
namespace game {
void register_base();
}  // namespace game
