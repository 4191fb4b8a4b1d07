#pragma once
// Sprites, sounds and the font the weapons use, looked up once at set-up.
#include <array>
#include <cstddef>

#include "weapons/shot_patterns.h"
#include "weapons/weapon_kinds.h"

struct WeaponAssets {
    int gunDefault = -1;                         // par_playerweapon's and the fresh player's gun
    std::array<int, kWeaponKindCount> inHand{};  // per weapon object, kWeaponRows order
    std::array<int, static_cast<std::size_t>(shots::ShotSprite::count)> shotSprites{};
    std::array<int, static_cast<std::size_t>(shots::ShotSound::count)> shotSounds{};
    int iconBullet = -1, iconShell = -1;
    int signNoAmmo = -1, signReload = -1;
    int fontAmmo = -1;
    int shotGlow = -1;  // the halo projectiles are drawn with

    int shotSprite(shots::ShotSprite s) const { return shotSprites[static_cast<std::size_t>(s)]; }
    int shotSound(shots::ShotSound s) const { return shotSounds[static_cast<std::size_t>(s)]; }
};
extern WeaponAssets weaponAssets;
