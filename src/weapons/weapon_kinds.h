#pragma once
// Every weapon kind, one row each: a new weapon is one row here plus its
// sprites. A row makes the weapon object (a child of par_playerweapon, in
// par_playerweapon.h), its Create values and, when it is sold, its entry in
// the catalogue that obj_data holds.
#include <array>
#include <cstddef>

#include "core/obj_data.h"
#include "runtime/vars.h"
#include "weapons/shot_patterns.h"
#include "weapons/weapon_drawing.h"

// X(object, type, level, catalogue name, cost, catalogue picture,
//   gunHeight, gunDist, gunMuzzleWidth, gunMuzzleHeight, shot pattern, ammunition display,
//   damage, ammoPerShot, clipSize, shotDelayBase, in-hand sprite)
// Level -1: not sold, no catalogue entry. Display nullptr: none is drawn.
// Lengths are pixels (height above the feet, distance from the body along the
// aim, muzzle along and across the gun); the delay is in steps. The shot pattern
// is one of weapons/shot_patterns.h, as it is or changed for this weapon alone
// (`shots::pistol.withProjectiles(2)`).
// clang-format off
#define NA_WEAPON_KINDS(X)                                                                                                                                                                          \
    X(obj_weapon_melee_0,   1,  0, "Pitchfork",       10,  "spr_icon_pitchfork",     16, 18, 40,  -6, shots::pitchfork,     nullptr,                     1, 0, 100,  50, "spr_wep_pitchfork")     \
    X(obj_weapon_melee_1,   1,  1, "Axe",             75,  "spr_icon_axe",           12, 16, 40,  -6, shots::axe,           nullptr,                     3, 0, 100,  40, "spr_wep_axe")           \
    X(obj_weapon_melee_2,   1,  2, "Chainsaw",        500, "spr_icon_chainsaw",      12, 16, 40,  -6, shots::chainsaw,      nullptr,                     1, 0, 100,   1, "spr_wep_chainsaw")      \
    X(obj_weapon_pistol_0,  2,  0, "Revolver",        11,  "spr_icon_revolver",      20, 18, 20, -10, shots::pistol,        scr_wep_drawscript_revolver, 1, 1,   6,  40, "spr_wep_revolver")      \
    X(obj_weapon_pistol_1,  2,  1, "Pistol",          200, "spr_icon_pistol",        20, 18, 40,  -6, shots::pistol,        scr_wep_drawscript_revolver, 1, 1,  12,  20, "spr_wep_pistol")        \
    X(obj_weapon_pistol_2,  2,  2, "Beagle",          300, "spr_icon_beagle",        20, 18, 40,  -6, shots::pistol_beagle, scr_wep_drawscript_revolver, 4, 1,   9,  40, "spr_wep_beagle")        \
    X(obj_weapon_shotgun_0, 3,  0, "Shotgun",         200, "spr_icon_shotgun",       20, 18, 40,  -6, shots::shotgun,       scr_wep_drawscript_shotgun,  1, 1,   8, 120, "spr_wep_shotgun")       \
    X(obj_weapon_shotgun_1, 3,  1, "Double\nShotgun", 300, "spr_icon_doubleshotgun", 20, 18, 40,  -6, shots::doubleshotgun, scr_wep_drawscript_shotgun,  1, 2,   8, 180, "spr_wep_doubleshotgun") \
    X(obj_weapon_shotgun_2, 3,  2, "Autoshotgun",     400, "spr_icon_autoshotgun",   20, 18, 40,  -6, shots::autoshotgun,   scr_wep_drawscript_shotgun,  1, 1,  20,  30, "spr_wep_autoshotgun")   \
    X(obj_weapon_auto_0,    4,  0, "Uzi",             300, "spr_icon_uzi",           20, 18, 40,  -6, shots::autofire,      scr_wep_drawscript_auto,     1, 1,  20,  10, "spr_wep_uzi")           \
    X(obj_weapon_auto_1,    4,  1, "Assault\nRifle",  400, "spr_icon_rifle",         20, 18, 40,  -6, shots::auto_rifle,    scr_wep_drawscript_auto,     1, 1,  30,  15, "spr_wep_rifle")         \
    X(obj_weapon_auto_2,    4,  2, "Minigun",         500, "spr_icon_minigun",       20, 18, 40,  -6, shots::auto_minigun,  scr_wep_drawscript_minigun,  1, 1, 200,   5, "spr_wep_minigun")       \
    X(obj_weapon_test_0,    2, -1, nullptr,           0,   nullptr,                  12, 16, 40,  -6, shots::test,          nullptr,                     1, 1,  10,  20, "spr_gun_default")       \
    X(obj_weapon_test_1,    4, -1, nullptr,           0,   nullptr,                  12, 25, 40,  -6, shots::test,          nullptr,                     1, 1, 200,   5, "spr_gun_default")
// clang-format on

// One per weapon object, named after it; indexes kWeaponRows.
enum class WeaponKind {
#define NA_WEAPON_ENUM(object, ...) object,
    NA_WEAPON_KINDS(NA_WEAPON_ENUM)
#undef NA_WEAPON_ENUM
        count
};
inline constexpr std::size_t kWeaponKindCount = static_cast<std::size_t>(WeaponKind::count);

struct WeaponRow {
    const char* object;
    double myGunType;
    int level;  // -1: not sold
    WeaponCatalogueEntry catalogue;
    double gunHeight, gunDist, gunMuzzleWidth, gunMuzzleHeight;
    shots::ShotPattern shot;
    rt::Script drawScript;
    double damage, ammoPerShot, clipSize, shotDelayBase;
    const char* gunSprite;
};

inline constexpr std::array<WeaponRow, kWeaponKindCount> kWeaponRows{{
#define NA_WEAPON_ROW(object, type, level, name, cost, icon, height, dist, muzzleW, muzzleH, shot, \
                      display, damage, perShot, clip, delay, inHand)                               \
    {#object, type,    level,   {name, cost, icon, #object},                                       \
     height,  dist,    muzzleW, muzzleH,                                                           \
     shot,    display, damage,  perShot,                                                           \
     clip,    delay,   inHand},
    NA_WEAPON_KINDS(NA_WEAPON_ROW)
#undef NA_WEAPON_ROW
}};

inline const WeaponRow& weaponRow(WeaponKind k) {
    return kWeaponRows[static_cast<std::size_t>(k)];
}

// The shot script of each kind: it fires the kind's own pattern, under its
// pattern's script name.
rt::Script weapon_shot_script(WeaponKind kind);

// Every type has one sold weapon per level, and a sold weapon's level is the
// digit its object's name ends in.
constexpr bool catalogueComplete() {
    for (int t = 1; t <= kWeaponSlots; ++t)
        for (int l = 0; l < kWeaponLevelCount; ++l) {
            int found = 0;
            for (const WeaponRow& r : kWeaponRows)
                if (r.myGunType == t && r.level == l) ++found;
            if (found != 1) return false;
        }
    for (const WeaponRow& r : kWeaponRows) {
        if (r.level < 0) continue;
        const char* end = r.object;
        while (end[1]) ++end;
        if (*end - '0' != r.level) return false;
    }
    return true;
}
static_assert(catalogueComplete(), "each weapon type needs one sold weapon per level");

// The sold rows as obj_data's catalogue, [type][level].
constexpr WeaponCatalogue weaponCatalogue() {
    WeaponCatalogue c{};
    for (const WeaponRow& r : kWeaponRows)
        if (r.level >= 0)
            c[static_cast<std::size_t>(r.myGunType)][static_cast<std::size_t>(r.level)] =
                r.catalogue;
    return c;
}
