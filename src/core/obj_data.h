#pragma once
#include <array>
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// One entry of the weapon catalogue: what a crate shows and sells.
struct WeaponCatalogueEntry {
    const char* name = nullptr;  // "\n" breaks the name over two lines
    double cost = 0;             // in the level controller's money
    const char* sprite =
        nullptr;  // the weapon's picture (crate, slot strip), not its in-hand sprite
    const char* object = nullptr;  // the weapon object a purchase creates
};

// Weapon types 1..4 (melee, pistol, shotgun, automatic), one slot each, and
// their levels 0..2.
inline constexpr int kWeaponSlots = 4;
inline constexpr int kWeaponLevelCount = 3;
inline constexpr int kTopWeaponLevel = kWeaponLevelCount - 1;
// True for the weapon slots 1..kWeaponSlots.
inline constexpr bool is_weapon_slot(double type) {
    return type >= 1 && type <= kWeaponSlots && type == static_cast<double>(static_cast<int>(type));
}
// Something per weapon slot 1..kWeaponSlots; index 0 is unused.
template <class T>
using PerSlot = std::array<T, kWeaponSlots + 1>;

// Rows by weapon type 0..4 (row 0 unused), columns by level.
template <class T>
using WeaponTable = PerSlot<std::array<T, kWeaponLevelCount>>;
using TrackList = std::vector<double>;  // sound assets

#define OBJ_DATA_VARS(X)                         \
    X(WeaponTable<double>, wepCost, {})          \
    X(WeaponTable<rt::SpriteRef>, wepSprite, {}) \
    X(WeaponTable<std::string>, wepName, {})     \
    X(WeaponTable<rt::ObjectRef>, wepObj, {})    \
    X(TrackList, dayTrack, {})                   \
    X(TrackList, nightTrack, {})

// Entries by type and level; the weapons folder gives its sold weapons here.
using WeaponCatalogue = WeaponTable<WeaponCatalogueEntry>;

// Created once for the whole run: the globals' start values, the weapon
// catalogue and the music track lists.
class NA_OBJECT(obj_data, rt::Instance) {
  public:
    obj_data() { persistent = true; }
    // The catalogue, indexed [type][level]. Check inCatalogue() before reading
    // an index that comes from game state: the arrays end at level 2.
    NA_VARS(OBJ_DATA_VARS)

    static bool inCatalogue(double type, double level);
    // The entries Create copies from; kept by reference, given before the first obj_data.
    static void useCatalogue(const WeaponCatalogue& entries);

    void create() override;
    NA_DRAWS_NOTHING(obj_data)
};
