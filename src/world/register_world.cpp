/*
 * Registers the world's objects, sprites, font and draw script, and keeps the sprite and font
 * handles in worldSprites. That is a global filled in by register_world, so code that draws with
 * it must run afterwards.
 */
#include "core/registry.h"
#include "runtime/runtime.h"
#include "world/par_gameobject.h"
#include "world/par_gloweffect.h"
#include "world/register_world.h"
#include "world/world_sprites.h"

WorldSprites worldSprites;

namespace game {

void register_world() {
    par_gameobject::objectIndex();
    par_gloweffect::objectIndex();
    object_sprite(obj_spawn_effect::objectIndex(), "spr_spawn_effect");
    object_sprite(obj_despawn_effect::objectIndex(), "spr_despawn_effect");
    worldSprites.shadow = sprite("spr_shadow");
    worldSprites.fieldTint = sprite("spr_field_tint");
    worldSprites.cursor = sprite("spr_cursor");
    worldSprites.crosshair = sprite("spr_crosshair");
    worldSprites.clockHand = sprite("spr_clock_hand");
    worldSprites.hudFont = font("fnt_hud");
    NA_SCRIPT(scr_draw_gameobject);
}

}  // namespace game
