#pragma once
#include <array>
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// One entry of the weapon catalogue: what a crate shows and sells.
struct WeaponCatalogueEntry {
    const char* name;    // "\n" breaks the name over two lines
    double cost;         // in the level controller's money
    const char* sprite;  // the weapon's picture (crate, slot strip), not its in-hand sprite
    const char* object;  // the weapon object a purchase creates
};

inline constexpr int kWeaponTypes = 4;       // types 1..4
inline constexpr int kWeaponLevelCount = 3;  // levels 0..2

// Rows by weapon type 0..4 (row 0 unused), columns by level.
template <class T>
using WeaponTable = std::array<std::array<T, kWeaponLevelCount>, kWeaponTypes + 1>;
using TrackList = std::vector<double>;  // sound assets

#define OBJ_DATA_VARS(X)                            \
    X(WeaponTable<double>, wepCost, {})             \
    X(WeaponTable<rt::SpriteRef>, wepSprite, {})    \
    X(WeaponTable<std::string>, wepName, {})        \
    X(WeaponTable<rt::ObjectRef>, wepObj, {})       \
    X(TrackList, dayTrack, {})                      \
    X(TrackList, nightTrack, {})

// Types 1 melee, 2 pistol, 3 shotgun, 4 automatic (row k-1 here), levels 0..2.
inline constexpr WeaponCatalogueEntry kWeaponCatalogue[4][3] = {
    {{"Pitchfork", 10, "spr_icon_pitchfork", "obj_weapon_melee_0"},
     {"Axe", 75, "spr_icon_axe", "obj_weapon_melee_1"},
     {"Chainsaw", 500, "spr_icon_chainsaw", "obj_weapon_melee_2"}},
    {{"Revolver", 11, "spr_icon_revolver", "obj_weapon_pistol_0"},
     {"Pistol", 200, "spr_icon_pistol", "obj_weapon_pistol_1"},
     {"Beagle", 300, "spr_icon_beagle", "obj_weapon_pistol_2"}},
    {{"Shotgun", 200, "spr_icon_shotgun", "obj_weapon_shotgun_0"},
     {"Double\nShotgun", 300, "spr_icon_doubleshotgun", "obj_weapon_shotgun_1"},
     {"Autoshotgun", 400, "spr_icon_autoshotgun", "obj_weapon_shotgun_2"}},
    {{"Uzi", 300, "spr_icon_uzi", "obj_weapon_auto_0"},
     {"Assault\nRifle", 400, "spr_icon_rifle", "obj_weapon_auto_1"},
     {"Minigun", 500, "spr_icon_minigun", "obj_weapon_auto_2"}},
};

// Created once for the whole run: the globals' start values, the weapon
// catalogue and the music track lists.
class obj_data : public rt::Instance {
public:
    NA_OBJECT_DECL()
    obj_data() { persistent = true; }
    // The catalogue, indexed [type][level]. Check inCatalogue() before reading
    // an index that comes from game state: the arrays end at level 2.
    NA_VARS(rt::Instance, OBJ_DATA_VARS)

    static bool inCatalogue(double type, double level);

    void create() override;
    NA_DRAWS_NOTHING(obj_data)
};
