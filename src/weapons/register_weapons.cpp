#include "core/obj_data.h"
#include "core/registry.h"
#include "weapons/obj_shot_impact.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"
#include "weapons/shot_patterns.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapon_drawing.h"
#include "weapons/weapon_kinds.h"

WeaponAssets weaponAssets;

namespace game {
using namespace core;  // the registry's look-ups

void register_weapons() {
    par_playerweapon::objectIndex();
    for (std::size_t k = 0; k < kWeaponKindCount; ++k) weapon_object(static_cast<WeaponKind>(k));
    par_shot::objectIndex();
    object_sprite(obj_shot_player::objectIndex(), "spr_shot_bullet");
    object_sprite(obj_shot_enemy::objectIndex(), "spr_shot_enemy");
    object_sprite(obj_shot_impact::objectIndex(), "spr_shot_impact");

    WeaponAssets& a = weaponAssets;
    a.gunDefault = sprite("spr_gun_default");
    for (std::size_t k = 0; k < kWeaponKindCount; ++k)
        a.inHand[k] = sprite(kWeaponRows[k].gunSprite);
    using shots::ShotSound;
    using shots::ShotSprite;
    auto setSprite = [&](ShotSprite s, const char* name) {
        a.shotSprites[static_cast<std::size_t>(s)] = sprite(name);
    };
    a.shotSprites[static_cast<std::size_t>(ShotSprite::keep)] = -1;
    setSprite(ShotSprite::pellet, "spr_shot_pellet");
    setSprite(ShotSprite::heavy, "spr_shot_heavy");
    setSprite(ShotSprite::rifle, "spr_shot_rifle");
    setSprite(ShotSprite::melee, "spr_shot_melee");
    auto setSound = [&](ShotSound s, const char* name) {
        a.shotSounds[static_cast<std::size_t>(s)] = sound(name);
    };
    setSound(ShotSound::gunshot, "snd_gunshot");
    setSound(ShotSound::shotgun, "snd_shotgun");
    setSound(ShotSound::doublebarrel, "snd_doublebarrel");
    setSound(ShotSound::pitchfork, "snd_pitchfork");
    setSound(ShotSound::axe, "snd_axe");
    setSound(ShotSound::chainsaw, "snd_chainsaw");
    a.iconBullet = sprite("spr_icon_bullet");
    a.iconShell = sprite("spr_icon_shell");
    a.signNoAmmo = sprite("spr_sign_noammo");
    a.signReload = sprite("spr_sign_reload");
    a.fontAmmo = font("fnt_ammo");
    a.shotGlow = sprite("spr_shot_glow");
    // Each threat its own colour and size, seen at a glance by day and by
    // night: the peons' small green shots, the hulk's large slow violet ones,
    // the shotgun hulk's orange pellets, the mega's cyan; the player's warm.
    shot_looks_clear();
    constexpr rt::Color kPeon = 0x4AF07E, kHulk = 0xFF46E6, kPellet = 0xB04FFF, kMega = 0xFFDC40;
    constexpr rt::Color kPlayer = 0x5AD2FF;
    shot_look_set(sprite("spr_shot_enemy_small"), {kPeon, 1.0, 0.36, 1.5, 3});
    shot_look_set(sprite("spr_shot_enemy_hulk"), {kHulk, 1.2, 0.42, 1.6, 3});
    shot_look_set(sprite("spr_shot_enemy_pellet"), {kPellet, 0.85, 0.3, 1.25, 2});
    shot_look_set(sprite("spr_shot_enemy"), {kMega, 1.0, 0.36, 1.4, 3});
    // The player's shots carry their tracers in their sprites, and come by the
    // hundred from the Minigun: a halo each, no trail of copies.
    shot_look_set(sprite("spr_shot_bullet"), {kPlayer, 0.5, 0, 0, 0});
    shot_look_set(sprite("spr_shot_pellet"), {kPlayer, 0.35, 0, 0, 0});
    shot_look_set(sprite("spr_shot_heavy"), {kPlayer, 0.6, 0, 0, 0});
    shot_look_set(sprite("spr_shot_rifle"), {kPlayer, 0.45, 0, 0, 0});
    // obj_data takes the catalogue's pictures by name; a missing one stops start-up here.
    static constexpr WeaponCatalogue kCatalogue = weaponCatalogue();
    obj_data::useCatalogue(kCatalogue);
    for (const WeaponRow& r : kWeaponRows)
        if (r.level >= 0) sprite(r.catalogue.sprite);
}

}  // namespace game
