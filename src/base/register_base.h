#pragma once
// What the top of the game calls to register this folder's objects, scripts and assets.
namespace game {
void register_base();
}  // namespace game
