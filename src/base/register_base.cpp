/*
 * Numbers the object types and fills the shared table of sprite and font indices. The table's
 * entries are -1 until this has run, so drawing that reads them must come later.
 */
#include "base/register_base.h"

#include "base/base_assets.h"
#include "base/par_gameobject.h"
#include "base/par_gloweffect.h"
#include "core/registry.h"
#include "runtime/runtime.h"

BaseAssets baseAssets;

namespace game {
using namespace core;  // the registry's look-ups

void register_base() {
    // The result is dropped: the call is made for the numbering, which follows the order of these
    // calls.
    par_gameobject::objectIndex();
    par_gloweffect::objectIndex();
    object_sprite(obj_spawn_effect::objectIndex(), "spr_spawn_effect");
    object_sprite(obj_despawn_effect::objectIndex(), "spr_despawn_effect");
    baseAssets.shadow = sprite("spr_shadow");
    baseAssets.fieldTint = sprite("spr_field_tint");
    baseAssets.cursor = sprite("spr_cursor");
    baseAssets.crosshair = sprite("spr_crosshair");
    baseAssets.clockHand = sprite("spr_clock_hand");
    baseAssets.clockNight = sprite("spr_clock_night");
    baseAssets.hudFont = font("fnt_hud");
}

}  // namespace game
