#include "core/game.h"
#include "runtime/runtime.h"
#include "ui/hud.h"
#include "ui/obj_clock.h"
#include "world/obj_drawcontroller.h"
#include "world/par_gameobject.h"
#include "world/world_sprites.h"

WorldSprites worldSprites;

namespace game {

void register_world() {
    par_gameobject::objectIndex();
    obj_drawcontroller::objectIndex();
    // The HUD is drawn by the draw controller, so its assets are resolved with the world's.
    obj_clock::objectIndex();
    object_sprite(obj_clock::objectIndex(), "spr_clock");
    worldSprites.shadow = sprite("spr_shadow");
    worldSprites.fieldTint = sprite("spr_field_tint");
    worldSprites.cursor = sprite("spr_cursor");
    worldSprites.crosshair = sprite("spr_crosshair");
    worldSprites.clockHand = sprite("spr_clock_hand");
    worldSprites.hudFont = font("fnt_hud");
    NA_SCRIPT(scr_draw_gameobject);
    NA_SCRIPT(scr_draw_clock);
    NA_SCRIPT(scr_draw_stats);
}

}  // namespace game
