/*
 * Gives the player object its mask sprite and looks up the assets by name once, so that the player
 * and drawing code can use plain indices from the shared playerAssets.
 */
#include "player/register_player.h"

#include "core/registry.h"
#include "player/par_player.h"
#include "player/player_assets.h"
#include "player/scr_draw_player.h"
#include "player/scr_items.h"

// The indices are -1 until register_player() has run, and par_player::create() copies frontBare
// and backBare, so registration must come before the first player is created.
PlayerAssets playerAssets;

namespace game {
using namespace core;  // the registry's look-ups

void register_player() {
    // The standing sprite gives the player its collision mask.
    object_sprite(par_player::objectIndex(), "spr_player_front");
    PlayerAssets& a = playerAssets;
    a.frontBare = sprite("spr_player_front");
    a.backBare = sprite("spr_player_back");
    a.frontCarry = sprite("spr_player_carry_front");
    a.backCarry = sprite("spr_player_carry_back");
    a.frontArmed = sprite("spr_player_armed_front");
    a.backArmed = sprite("spr_player_armed_back");
    a.heartFull = sprite("spr_heart_full");
    a.heartEmpty = sprite("spr_heart_empty");
    a.hitMark = sprite("spr_hit_mark");
    a.slotBox = sprite("spr_box");
    a.fontLabel = font("fnt_label");
    a.soundHurt = sound("snd_player_hurt");
}

}  // namespace game
