/*
 * Holds the constants that set one weapon apart from another, fixed at compile time. A weapon
 * class passes its WeaponKind to createAs when it is created, and weaponRow turns a kind into its
 * row by using the enum's number as the array index. Only position ties a row to its kind, and the
 * index is not checked, so enum and rows must change together and count must not be looked up.
 */
#pragma once
// What differs between the weapon objects: one row each, read by their Create.
#include <array>
#include <cstddef>

#include "runtime/vars.h"
#include "weapons/shot_scripts.h"
#include "weapons/weapon_drawing.h"

// One per weapon object, named after it; indexes kWeaponRows.
enum class WeaponKind {
    // The numbers run from 0 in this order: obj_weapon_pistol_0 is 3 and so picks the fourth row.
    // A new kind goes before count, with its row at the same place in kWeaponRows.
    obj_weapon_melee_0, obj_weapon_melee_1, obj_weapon_melee_2,
    obj_weapon_pistol_0, obj_weapon_pistol_1, obj_weapon_pistol_2,
    obj_weapon_shotgun_0, obj_weapon_shotgun_1, obj_weapon_shotgun_2,
    obj_weapon_auto_0, obj_weapon_auto_1, obj_weapon_auto_2,
    obj_weapon_test_0, obj_weapon_test_1,
    count
};
// Comes to 14 and sizes kWeaponRows. A row too many does not compile, while a row too few compiles
// and leaves the last one with null pointers and zeros.
inline constexpr std::size_t kWeaponKindCount = static_cast<std::size_t>(WeaponKind::count);

// The rows are filled by position, so a field added or moved here needs the same change in each
// row.
struct WeaponRow {
    const char* object;
    double myGunType;
    double gunHeight, gunDist;            // pixels above the feet, from the body along the aim
    double gunMuzzleWidth, gunMuzzleHeight;  // muzzle along and across the gun
    rt::Script shotScript;
    rt::Script drawScript;  // ammunition display; nullptr: none
    // An ammoPerShot of 0 marks a weapon that spends nothing; weapon_fit_clip then leaves its clip
    // as it is.
    double damage, ammoPerShot, clipSize, shotDelayBase;
    const char* gunSprite;  // in-hand sprite
};

// clang-format off
inline constexpr std::array<WeaponRow, kWeaponKindCount> kWeaponRows{{
    //                        type  hgt dist  muzzle   shot script                    ammo display                 dmg per clip delay in-hand sprite
    {"obj_weapon_melee_0",   1, 16, 18, 40,  -6, &scr_shotscript_pitchfork,    nullptr,                      1, 0, 100,  50, "spr_wep_pitchfork"},
    {"obj_weapon_melee_1",   1, 12, 16, 40,  -6, &scr_shotscript_axe,          nullptr,                      3, 0, 100,  40, "spr_wep_axe"},
    {"obj_weapon_melee_2",   1, 12, 16, 40,  -6, &scr_shotscript_chainsaw,     nullptr,                      1, 0, 100,   1, "spr_wep_chainsaw"},
    {"obj_weapon_pistol_0",  2, 20, 18, 20, -10, &scr_shotscript_pistol,       &scr_wep_drawscript_revolver, 1, 1,   6,  40, "spr_wep_revolver"},
    {"obj_weapon_pistol_1",  2, 20, 18, 40,  -6, &scr_shotscript_pistol,       &scr_wep_drawscript_revolver, 1, 1,  12,  20, "spr_wep_pistol"},
    {"obj_weapon_pistol_2",  2, 20, 18, 40,  -6, &scr_shotscript_pistol_beagle, &scr_wep_drawscript_revolver, 4, 1,  9,  40, "spr_wep_beagle"},
    {"obj_weapon_shotgun_0", 3, 20, 18, 40,  -6, &scr_shotscript_shotgun,      &scr_wep_drawscript_shotgun,  1, 1,   8, 120, "spr_wep_shotgun"},
    {"obj_weapon_shotgun_1", 3, 20, 18, 40,  -6, &scr_shotscript_doubleshotgun, &scr_wep_drawscript_shotgun, 1, 2,   8, 180, "spr_wep_doubleshotgun"},
    {"obj_weapon_shotgun_2", 3, 20, 18, 40,  -6, &scr_shotscript_autoshotgun,  &scr_wep_drawscript_shotgun,  1, 1,  20,  30, "spr_wep_autoshotgun"},
    {"obj_weapon_auto_0",    4, 20, 18, 40,  -6, &scr_shotscript_auto,         &scr_wep_drawscript_auto,     1, 1,  20,  10, "spr_wep_uzi"},
    {"obj_weapon_auto_1",    4, 20, 18, 40,  -6, &scr_shotscript_auto_rifle,   &scr_wep_drawscript_auto,     1, 1,  30,  15, "spr_wep_rifle"},
    {"obj_weapon_auto_2",    4, 20, 18, 40,  -6, &scr_shotscript_auto_minigun, &scr_wep_drawscript_minigun,  1, 1, 200,   5, "spr_wep_minigun"},
    {"obj_weapon_test_0",    2, 12, 16, 40,  -6, &scr_shotscript_test,         nullptr,                      1, 1,  10,  20, "spr_gun_default"},
    {"obj_weapon_test_1",    4, 12, 25, 40,  -6, &scr_shotscript_test,         nullptr,                      1, 1, 200,   5, "spr_gun_default"},
}};
// clang-format on

inline const WeaponRow& weaponRow(WeaponKind k) { return kWeaponRows[static_cast<std::size_t>(k)]; }
