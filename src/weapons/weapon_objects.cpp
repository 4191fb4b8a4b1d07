/*
 * Defines the weapon classes declared in the header and maps a WeaponKind to the object index of
 * the class of the same name. The macro passes par_playerweapon's index along with each
 * definition; that is the ancestor weapon_give asks for before it creates a weapon.
 */
#include "weapons/weapon_objects.h"

#define NA_WEAPON_OBJECT_DEF(Name) NA_OBJECT_DEF(Name, par_playerweapon::objectIndex())
NA_WEAPON_OBJECT_DEF(obj_weapon_melee_0)
NA_WEAPON_OBJECT_DEF(obj_weapon_melee_1)
NA_WEAPON_OBJECT_DEF(obj_weapon_melee_2)
NA_WEAPON_OBJECT_DEF(obj_weapon_pistol_0)
NA_WEAPON_OBJECT_DEF(obj_weapon_pistol_1)
NA_WEAPON_OBJECT_DEF(obj_weapon_pistol_2)
NA_WEAPON_OBJECT_DEF(obj_weapon_shotgun_0)
NA_WEAPON_OBJECT_DEF(obj_weapon_shotgun_1)
NA_WEAPON_OBJECT_DEF(obj_weapon_shotgun_2)
NA_WEAPON_OBJECT_DEF(obj_weapon_auto_0)
NA_WEAPON_OBJECT_DEF(obj_weapon_auto_1)
NA_WEAPON_OBJECT_DEF(obj_weapon_auto_2)
NA_WEAPON_OBJECT_DEF(obj_weapon_test_0)
NA_WEAPON_OBJECT_DEF(obj_weapon_test_1)
#undef NA_WEAPON_OBJECT_DEF

rt::ObjectIndex weapon_object(WeaponKind kind) {
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // kind is added. Each case names its class outright, so the result does not depend on the
    // order of the enum.
    switch (kind) {
        case WeaponKind::obj_weapon_melee_0: return obj_weapon_melee_0::objectIndex();
        case WeaponKind::obj_weapon_melee_1: return obj_weapon_melee_1::objectIndex();
        case WeaponKind::obj_weapon_melee_2: return obj_weapon_melee_2::objectIndex();
        case WeaponKind::obj_weapon_pistol_0: return obj_weapon_pistol_0::objectIndex();
        case WeaponKind::obj_weapon_pistol_1: return obj_weapon_pistol_1::objectIndex();
        case WeaponKind::obj_weapon_pistol_2: return obj_weapon_pistol_2::objectIndex();
        case WeaponKind::obj_weapon_shotgun_0: return obj_weapon_shotgun_0::objectIndex();
        case WeaponKind::obj_weapon_shotgun_1: return obj_weapon_shotgun_1::objectIndex();
        case WeaponKind::obj_weapon_shotgun_2: return obj_weapon_shotgun_2::objectIndex();
        case WeaponKind::obj_weapon_auto_0: return obj_weapon_auto_0::objectIndex();
        case WeaponKind::obj_weapon_auto_1: return obj_weapon_auto_1::objectIndex();
        case WeaponKind::obj_weapon_auto_2: return obj_weapon_auto_2::objectIndex();
        case WeaponKind::obj_weapon_test_0: return obj_weapon_test_0::objectIndex();
        case WeaponKind::obj_weapon_test_1: return obj_weapon_test_1::objectIndex();
        // count is a size and no weapon: it leaves the switch and gives noone, as does a number
        // cast to WeaponKind that matches no case.
        case WeaponKind::count: break;
    }
    return rt::noone;
}
