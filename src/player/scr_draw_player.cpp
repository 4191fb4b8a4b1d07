#include "player/scr_draw_player.h"

#include <cmath>

#include "base/base_assets.h"
#include "core/display_prefs.h"
#include "core/obj_data.h"
#include "farm/farm.h"
#include "player/par_player.h"
#include "player/player_assets.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "weapons/weapons.h"

namespace {

// The facing, and the hit flash: its colour and its wobble take random numbers,
// drawn or not, and it shows the hearts a while.
void keepPlayer(par_player& p) {
    p.facing = rt::mouse_x < p.x ? -1 : 1;
    p.hitWobble = {};
    p.shownBlend = rt::c_white;
    if (p.invulnerable > 0) {
        p.image_blend = rt::choose({255, 4235519, 65535, 16711935});
        // Shown paler than the state's colour, and never magenta, so the shots
        // about him keep colours of their own. Calm: red and orange in turn,
        // eight steps each. Both in the picture only: the state keeps the
        // flash's colour, so a run's checksum is the same.
        const rt::Color flash = !displayPrefs.calmFlash                         ? p.image_blend
                                : static_cast<int>(p.invulnerable) / 8 % 2 == 0 ? 255
                                                                                : 4235519;
        p.shownBlend = flash == 16711935 ? rt::c_white : rt::merge_color(flash, rt::c_white, 0.45);
        p.hitWobble.x = hit_wobble(rt::random(0.25));
        p.hitWobble.y = hit_wobble(rt::random(0.25));
        p.hitWobble.angle = hit_wobble(rt::random_range(-5, 5));
        p.showHealth = 120;
    } else {
        p.image_blend = rt::c_white;
    }
}

void paintPlayer(const par_player& p) {
    // Looking up the screen the player is seen from behind, the gun behind the body.
    const bool fromBehind = rt::mouse_y < p.y;
    const int body = fromBehind ? p.backSprite : p.frontSprite;
    // Planting preview: the cell under the mouse, green where the seed may go;
    // where it may not, a red ghost of the seedling in a red outline, so the
    // field under it still shows.
    if (rt::realEq(p.heldItem, kItemSeed)) draw_planting_preview();
    rt::draw_sprite(baseAssets.shadow, -1, p.x, p.y);
    // Where an enemy shot hits him, on the ground: nothing hits him in the air,
    // and the ring fades while a hit keeps him safe.
    if (rt::realEq(p.z, 0))
        rt::draw_sprite_ext(playerAssets.hitMark, 0, p.x, p.y, 1, 1, 0, rt::c_white,
                            p.invulnerable > 0 ? 0.35 : 0.8);
    if (p.showHealth > 0) {
        // Rows of three above the head, the first row highest: two rows for six
        // hearts, three with the assist's extra three.
        const int rows = (static_cast<int>(p.hpMax) + 2) / 3;
        double hx = p.x - 12, hy = p.y - 48 - 11 * rows - p.z;
        for (int i = 0; i < p.hpMax; ++i) {
            rt::draw_sprite(p.hp > i ? playerAssets.heartFull : playerAssets.heartEmpty, -1, hx,
                            hy);
            hx += 11;
            if (i % 3 == 2) {
                hx = p.x - 12;
                hy += 11;
            }
        }
    }
    // The gun takes its owner's colour: the shown one.
    if (fromBehind) scr_draw_gun(p.shownBlend);
    // The run phase lands a hair below each whole frame; by the real tolerance it is that frame.
    const double frame = std::floor(p.spriteFrame + rt::kEpsilon);
    const HitWobble& w = p.hitWobble;
    rt::draw_sprite_ext(body, frame, p.x, p.y - p.z, p.facing + w.x, p.image_yscale + w.y,
                        p.image_angle + w.angle, p.shownBlend, p.image_alpha);
    if (!fromBehind) scr_draw_gun(p.shownBlend);
}

// The weapon-slot strip along the bottom of the farm: a box per slot, the
// weapon owned there and its number, white for the one in hand.
void paintEquipped(const par_player& p) {
    auto* data = rt::instance_first<obj_data>();
    double bx = 200;
    const double by = rt::room_height - 8;
    rt::draw_set_colour(rt::c_green);
    rt::draw_set_alpha(0.75);
    rt::draw_roundrect(bx - 20, by - 30, bx + 114, by + 4, false);
    rt::draw_set_alpha(1);
    rt::draw_set_font(playerAssets.fontLabel);
    for (int slot = 1; slot <= kWeaponSlots; ++slot) {
        rt::draw_sprite(playerAssets.slotBox, -1, bx, by);
        const double level = p.gunLevel[slot];
        if (level >= 0) {
            // The weapon high in the box, its number in the corner below it, so
            // the number hides no part of the weapon.
            if (data && obj_data::inCatalogue(slot, level))
                rt::draw_sprite(data->wepSprite[slot][static_cast<std::size_t>(level)], -1, bx,
                                by - 19);
            rt::draw_set_colour(8421376);  // teal
            rt::draw_circle(bx - 10, by - 6, 5, false);
            rt::draw_set_colour(rt::realEq(p.gunEquipped, slot) ? rt::c_white : rt::c_lime);
            rt::draw_set_halign(rt::fa_center);
            rt::draw_text(bx - 10, by - 7, rt::string(static_cast<double>(slot)));
            rt::draw_set_halign(rt::fa_left);
        }
        bx += 32;
    }
}

}  // namespace

NA_DRAW_SCRIPT(scr_draw_player, par_player, keepPlayer, paintPlayer)

void scr_draw_equipped() {
    if (const auto* p = rt::instance_first<par_player>()) paintEquipped(*p);
}
NA_SCRIPT(scr_draw_equipped)
