#include "player/scr_draw_player.h"

#include <cmath>

#include "base/base_assets.h"
#include "core/display_prefs.h"
#include "core/obj_data.h"
#include "farm/farm_assets.h"
#include "farm/obj_plant.h"
#include "player/par_player.h"
#include "player/player_assets.h"
#include "runtime/draw.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "weapons/weapon_drawing.h"

void scr_draw_player() {
    auto* p = rt::self_as<par_player>();
    if (!p) return;
    p->facing = rt::mouse_x < p->x ? -1 : 1;
    // The hit flash takes random numbers and keeps its colour, drawn or not.
    const bool seen = rt::draw_takes_geometry();
    // Looking up the screen the player is seen from behind, the gun behind the body.
    const bool fromBehind = rt::mouse_y < p->y;
    const int body = fromBehind ? p->backSprite : p->frontSprite;

    // Planting preview: the cell under the mouse, green where the seed may go;
    // where it may not, a red ghost of the seedling in a red outline, so the
    // field under it still shows.
    if (seen && rt::realEq(p->heldItem, kItemSeed)) {
        const double cx = plant_cell_x() * 32, cy = plant_cell_y() * 32;
        const bool plantable = rt::isTrue(scr_check_plantable());
        rt::draw_set_colour(plantable ? rt::c_green : rt::c_red);
        rt::draw_rectangle(cx, cy, cx + 32, cy + 32, true);
        if (plantable) {
            rt::draw_set_alpha(0.5);
            rt::draw_rectangle(cx, cy, cx + 32, cy + 32, false);
            rt::draw_set_alpha(1);
        } else {
            rt::draw_sprite_ext(farmAssets.plant, 0, cx + 16, cy + 16, 1, 1, 0, rt::c_red, 0.8);
        }
    }

    if (seen) rt::draw_sprite(baseAssets.shadow, -1, p->x, p->y);

    double sx = 0, sy = 0, rot = 0;
    int shown = rt::c_white;  // the body's and the gun's colour in the picture
    if (p->invulnerable > 0) {
        p->image_blend = rt::choose({255, 4235519, 65535, 16711935});
        // Calm: red and orange in turn, eight steps each, in the picture only:
        // the state keeps the flash's colour, so a run's checksum is the same.
        shown = !displayPrefs.calmFlash                          ? static_cast<int>(p->image_blend)
                : static_cast<int>(p->invulnerable) / 8 % 2 == 0 ? 255
                                                                 : 4235519;
        sx = hit_wobble(rt::random(0.25));
        sy = hit_wobble(rt::random(0.25));
        rot = hit_wobble(rt::random_range(-5, 5));
        p->showHealth = 120;
    } else {
        p->image_blend = rt::c_white;
    }
    if (!seen) return;

    if (p->showHealth > 0) {
        double hx = p->x - 12, hy = p->y - 70 - p->z;
        for (int i = 0; i < p->hpMax; ++i) {
            rt::draw_sprite(p->hp > i ? playerAssets.heartFull : playerAssets.heartEmpty, -1, hx,
                            hy);
            hx += 11;
            if (i == 2) {  // two rows of three
                hx = p->x - 12;
                hy += 11;
            }
        }
    }

    // The gun takes its owner's colour: the shown one while they are drawn.
    const int kept = static_cast<int>(p->image_blend);
    p->image_blend = shown;
    if (fromBehind) scr_draw_gun();
    // The run phase lands a hair below each whole frame; by the real tolerance it is that frame.
    const double frame = std::floor(p->spriteFrame + rt::kEpsilon);
    rt::draw_sprite_ext(body, frame, p->x, p->y - p->z, p->facing + sx, p->image_yscale + sy,
                        p->image_angle + rot, shown, p->image_alpha);
    if (!fromBehind) scr_draw_gun();
    p->image_blend = kept;
}
NA_SCRIPT(scr_draw_player)

void scr_draw_equipped() {
    if (!rt::draw_takes_geometry()) return;  // only paints
    auto* p = rt::instance_first<par_player>();
    if (!p) return;
    auto* data = rt::instance_first<obj_data>();
    double bx = 200;
    const double by = rt::room_height - 8;
    rt::draw_set_colour(rt::c_green);
    rt::draw_set_alpha(0.75);
    rt::draw_roundrect(bx - 20, by - 30, bx + 114, by + 4, false);
    rt::draw_set_alpha(1);
    rt::draw_set_font(playerAssets.fontLabel);
    for (int slot = 1; slot <= 4; ++slot) {
        rt::draw_sprite(playerAssets.slotBox, -1, bx, by);
        const double level = p->gunLevel[slot];
        if (level >= 0) {
            if (data && obj_data::inCatalogue(slot, level))
                rt::draw_sprite(data->wepSprite[slot][static_cast<std::size_t>(level)], -1, bx,
                                by - 16);
            rt::draw_set_colour(8421376);  // teal
            rt::draw_circle(bx - 13, by - 20, 6, false);
            rt::draw_set_colour(rt::realEq(p->gunEquipped, slot) ? rt::c_white : rt::c_lime);
            rt::draw_text(bx - 16, by - 20, rt::string(static_cast<double>(slot)));
        }
        bx += 32;
    }
}
NA_SCRIPT(scr_draw_equipped)
