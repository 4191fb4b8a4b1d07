#include "core/registry.h"
#include "core/obj_data.h"
#include "weapons/obj_shot_impact.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"
#include "weapons/shot_scripts.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapon_drawing.h"
#include "weapons/weapon_kinds.h"

WeaponAssets weaponAssets;

namespace game {

void register_weapons() {
    par_playerweapon::objectIndex();
    for (std::size_t k = 0; k < kWeaponKindCount; ++k) weapon_object(static_cast<WeaponKind>(k));
    par_shot::objectIndex();
    object_sprite(obj_shot_player::objectIndex(), "spr_shot_bullet");
    object_sprite(obj_shot_enemy::objectIndex(), "spr_shot_enemy");
    object_sprite(obj_shot_impact::objectIndex(), "spr_shot_impact");

    WeaponAssets& a = weaponAssets;
    a.gunDefault = sprite("spr_gun_default");
    for (std::size_t k = 0; k < kWeaponKindCount; ++k) a.inHand[k] = sprite(kWeaponRows[k].gunSprite);
    using shots::ShotSprite;
    using shots::ShotSound;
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
    // obj_data takes the catalogue's pictures by name; a missing one stops start-up here.
    static constexpr WeaponCatalogue kCatalogue = weaponCatalogue();
    obj_data::useCatalogue(kCatalogue);
    for (const WeaponRow& r : kWeaponRows)
        if (r.level >= 0) sprite(r.catalogue.sprite);

    NA_SCRIPT(scr_draw_gun);
    NA_SCRIPT(scr_shotscript_test);
    NA_SCRIPT(scr_shotscript_pistol);
    NA_SCRIPT(scr_shotscript_pistol_beagle);
    NA_SCRIPT(scr_shotscript_auto);
    NA_SCRIPT(scr_shotscript_auto_rifle);
    NA_SCRIPT(scr_shotscript_auto_minigun);
    NA_SCRIPT(scr_shotscript_shotgun);
    NA_SCRIPT(scr_shotscript_autoshotgun);
    NA_SCRIPT(scr_shotscript_doubleshotgun);
    NA_SCRIPT(scr_shotscript_pitchfork);
    NA_SCRIPT(scr_shotscript_axe);
    NA_SCRIPT(scr_shotscript_chainsaw);
    NA_SCRIPT(scr_wep_drawscript_revolver);
    NA_SCRIPT(scr_wep_drawscript_shotgun);
    NA_SCRIPT(scr_wep_drawscript_auto);
    NA_SCRIPT(scr_wep_drawscript_minigun);
    NA_SCRIPT(scr_wep_drawscript_handgun);
    NA_SCRIPT(scr_wep_drawscript_beagle);
    NA_SCRIPT(scr_wep_drawscript_test);
}

}  // namespace game
