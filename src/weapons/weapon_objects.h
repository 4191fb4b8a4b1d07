#pragma once
// The weapon objects: each takes its values from its row of the weapon table.
#include "weapons/par_playerweapon.h"
#include "weapons/weapon_table.h"

#define NA_WEAPON_OBJECT(Name)                                               \
    class Name final : public par_playerweapon {                             \
    public:                                                                  \
        NA_OBJECT_DECL()                                                     \
        void create() override { createAs(WeaponKind::Name); }               \
    };

NA_WEAPON_OBJECT(obj_weapon_melee_0)    // Pitchfork
NA_WEAPON_OBJECT(obj_weapon_melee_1)    // Axe
NA_WEAPON_OBJECT(obj_weapon_melee_2)    // Chainsaw
NA_WEAPON_OBJECT(obj_weapon_pistol_0)   // Revolver
NA_WEAPON_OBJECT(obj_weapon_pistol_1)   // Pistol
NA_WEAPON_OBJECT(obj_weapon_pistol_2)   // Beagle
NA_WEAPON_OBJECT(obj_weapon_shotgun_0)  // Shotgun
NA_WEAPON_OBJECT(obj_weapon_shotgun_1)  // Double Shotgun
NA_WEAPON_OBJECT(obj_weapon_shotgun_2)  // Autoshotgun
NA_WEAPON_OBJECT(obj_weapon_auto_0)     // Uzi
NA_WEAPON_OBJECT(obj_weapon_auto_1)     // Assault Rifle
NA_WEAPON_OBJECT(obj_weapon_auto_2)     // Minigun
NA_WEAPON_OBJECT(obj_weapon_test_0)
NA_WEAPON_OBJECT(obj_weapon_test_1)

#undef NA_WEAPON_OBJECT

// The object index of each weapon kind, in kWeaponRows order.
rt::ObjectIndex weapon_object(WeaponKind kind);
