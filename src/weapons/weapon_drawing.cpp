/*
 * Draws the gun and the carried item for the body that is self, and the ammunition display for a
 * weapon. The paint functions each hand drawAmmo an AmmoStyle, and it combines the weapon's clip
 * and reload timer with the owner's position and ammunition reserve. An empty clip shows a sign in
 * place of the icons and the count. The macros at the end tie the paint functions to their script
 * names.
 */
#include "weapons/weapon_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "weapons/par_playerweapon.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapon_owner.h"
#include "weapons/weapons.h"

void scr_draw_gun(rt::Color colour) {
    auto* p = rt::self_as<par_gameobject>();
    auto* hands = dynamic_cast<Carrier*>(p);
    // A null self also makes the cast null, and a self that is no Carrier draws nothing, not even
    // its gun.
    if (!p || !hands) return;
    if (p->gunSprite != rt::noone)
        rt::draw_sprite_ext(p->gunSprite, -1, p->gunPosX, p->gunPosY, 1, p->gunScale,
                            p->mouseDir + p->gunDrawTilt, colour, 1);
    // Turned by one degree, not zero, as the carried item has always been drawn.
    if (!rt::realEq(hands->carriedItem(), 0) && hands->carriedItemSprite() != rt::noone)
        rt::draw_sprite_ext(hands->carriedItemSprite(), -1, p->x, p->y - 50 - p->z, 1, 1, 1,
                            rt::c_white, 1);
}

namespace {

enum class AmmoIcon { bullet, shell };

constexpr rt::Color kWhite = -1;  // the runtime draws -1 as white

// Layout of one display; perRow must be at least 1, or the count in drawAmmo never meets it and
// the row never wraps.
struct AmmoStyle {
    double firstRow;  // pixels above the owner's feet
    int perRow;
    AmmoIcon icon;
    rt::Color text;
};

// The display sits on the side away from the aim: s mirrors every offset.
void drawAmmo(const par_playerweapon& w, const AmmoStyle& st) {
    auto* o = owner_body(w.owner);
    auto* carrier = owner_carrier(w.owner);
    if (!o || !carrier) return;
    const double s = o->gunScale;
    const double* reserve = carrier->ammoOf(w.myGunType);
    const double* cap = carrier->ammoMaxOf(w.myGunType);
    // A gun type for which the carrier returns no pool counts as 0, so an empty clip then shows
    // the no-ammo sign.
    const double ammo = reserve ? *reserve : 0, ammoMax = cap ? *cap : 0;
    rt::draw_set_colour(rt::c_black);
    double rowY = o->y - st.firstRow;
    // With the owner at x 100 and s 1 the icons stand at 74, 69, 64; with s -1 they stand at 126,
    // 131, 136.
    const double x0 = o->x - 26 * s;
    double iconX = x0;
    const double iconStep = -5 * s;
    int inRow = 0;
    if (rt::realEq(w.shotsRemaining, 0)) {
        rt::draw_set_font(weaponAssets.fontAmmo);
        rt::draw_set_halign(rt::fa_left);
        // Beside a player at the edge the sign and its bar move in rather than
        // leave the view: the bar fills 23 pixels either side and its far
        // corner, the sign 20.
        const double signX = std::clamp(x0 - 20 * s, 23.0, rt::room_width - 24.0), signY = rowY + 6;
        if (ammo <= 0) {
            rt::draw_sprite(weaponAssets.signNoAmmo, -1, signX, signY);
            return;
        }
        rt::draw_sprite(weaponAssets.signReload, -1, signX, signY);
        // At the left limit signX is 23 and the bar starts at 0; at the right limit it ends at
        // room_width - 1.
        const double bx = signX - 23, by = rowY + 16;
        rt::draw_set_colour(rt::c_red);
        rt::draw_rectangle(bx, by, bx + 46, by + 8, false);
        // Black covers what is left of the reload and uncovers the red as it runs.
        const double left = w.reloadTimerbase > 0 ? w.reloadTimer / w.reloadTimerbase : 0;
        rt::draw_set_colour(rt::c_black);
        // With reloadTimer 30 and reloadTimerbase 120, black covers the left 11.5 of 46 pixels. A
        // base of 0 leaves the bar all red and avoids the division.
        rt::draw_rectangle(bx, by, bx + 46 * left, by + 8, false);
        return;
    }
    const int icon = st.icon == AmmoIcon::shell ? weaponAssets.iconShell : weaponAssets.iconBullet;
    // Part of a shot gets no icon: 2.5 remaining draws two.
    for (int i = 0, n = static_cast<int>(std::floor(w.shotsRemaining)); i < n; ++i) {
        rt::draw_sprite(icon, -1, iconX, rowY);
        iconX += iconStep;
        // A full row moves rowY down even when no icon follows, so the count below clears the last
        // row: six shots at three a row put it 20 pixels lower than two shots do.
        if (++inRow == st.perRow) {
            rowY += 10;
            iconX = x0;
            inRow = 0;
        }
    }
    rt::draw_set_font(weaponAssets.fontAmmo);
    rt::draw_set_halign(rt::fa_left);
    // The text runs rightwards from its start, so on the left side it begins 35 pixels further out
    // to stay off the owner.
    const double textOffset = s > 0 ? -35 : 0;
    rt::draw_set_colour(st.text);
    rt::draw_text(x0 + textOffset, rowY + 6, rt::string(ammo) + "/" + rt::string(ammoMax));
}
// Three a row gives two rows for a clip of 6 and four for a clip of 12.
void paint_revolver(const par_playerweapon& w) {
    drawAmmo(w, {16, 3, AmmoIcon::bullet, kWhite});
}
void paint_shotgun(const par_playerweapon& w) {
    drawAmmo(w, {16, 4, AmmoIcon::shell, kWhite});
}
void paint_auto(const par_playerweapon& w) {
    drawAmmo(w, {16, 10, AmmoIcon::bullet, kWhite});
}
// A clip of 200 makes eight rows of 25, so it starts higher: the first row is 50 pixels above the
// feet and the last 20 below.
void paint_minigun(const par_playerweapon& w) {
    drawAmmo(w, {50, 25, AmmoIcon::bullet, kWhite});
}
void paint_handgun(const par_playerweapon& w) {
    drawAmmo(w, {16, 6, AmmoIcon::bullet, kWhite});
}
void paint_beagle(const par_playerweapon& w) {
    drawAmmo(w, {16, 3, AmmoIcon::bullet, kWhite});
}
void paint_test(const par_playerweapon& w) {
    drawAmmo(w, {16, 5, AmmoIcon::bullet, rt::c_black});
}
}  // namespace

NA_PAINT_SCRIPT(scr_wep_drawscript_revolver, par_playerweapon, paint_revolver)
NA_PAINT_SCRIPT(scr_wep_drawscript_shotgun, par_playerweapon, paint_shotgun)
NA_PAINT_SCRIPT(scr_wep_drawscript_auto, par_playerweapon, paint_auto)
NA_PAINT_SCRIPT(scr_wep_drawscript_minigun, par_playerweapon, paint_minigun)
NA_PAINT_SCRIPT(scr_wep_drawscript_handgun, par_playerweapon, paint_handgun)
NA_PAINT_SCRIPT(scr_wep_drawscript_beagle, par_playerweapon, paint_beagle)
NA_PAINT_SCRIPT(scr_wep_drawscript_test, par_playerweapon, paint_test)
