// The weapon catalogue that crates, the slot strip and purchases read, and
// the values every weapon object starts with.
#include <gtest/gtest.h>

#include <string>

#include "core/obj_data.h"
#include "runtime/assets.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "weapons/par_playerweapon.h"

namespace {

// Checks the weapon data in two passes, each in its own running game. The first compares a table
// of expected entries with the arrays held by obj_data, then creates the object each entry names,
// which ties the catalogue's type number to the myGunType of a real weapon. The second creates
// each weapon object directly and compares its fields before any step has run, then does the same
// for the parent object. Rows in both tables are filled by position, so their order must follow
// the struct fields.
struct CatalogueRow {
    int type, level;
    const char* name;
    double cost;
    const char* sprite;
    const char* object;
};

// Types run from 1 to 4 and levels from 0 to 2, and each pair has one row. The line break inside a
// name such as "Double\nShotgun" is part of the expected text. A new type or level also changes
// which pairs the inCatalogue checks below must refuse.
const CatalogueRow kCatalogue[] = {
    {1, 0, "Pitchfork", 10, "spr_icon_pitchfork", "obj_weapon_melee_0"},
    {1, 1, "Axe", 75, "spr_icon_axe", "obj_weapon_melee_1"},
    {1, 2, "Chainsaw", 500, "spr_icon_chainsaw", "obj_weapon_melee_2"},
    {2, 0, "Revolver", 11, "spr_icon_revolver", "obj_weapon_pistol_0"},
    {2, 1, "Pistol", 200, "spr_icon_pistol", "obj_weapon_pistol_1"},
    {2, 2, "Beagle", 300, "spr_icon_beagle", "obj_weapon_pistol_2"},
    {3, 0, "Shotgun", 200, "spr_icon_shotgun", "obj_weapon_shotgun_0"},
    {3, 1, "Double\nShotgun", 300, "spr_icon_doubleshotgun", "obj_weapon_shotgun_1"},
    {3, 2, "Autoshotgun", 400, "spr_icon_autoshotgun", "obj_weapon_shotgun_2"},
    {4, 0, "Uzi", 300, "spr_icon_uzi", "obj_weapon_auto_0"},
    {4, 1, "Assault\nRifle", 400, "spr_icon_rifle", "obj_weapon_auto_1"},
    {4, 2, "Minigun", 500, "spr_icon_minigun", "obj_weapon_auto_2"},
};

TEST(Catalogue, EveryEntryNamesItsPriceIconAndWeaponObject) {
    test::Game g({.room = "room_farm"});
    auto* data = rt::instance_first<obj_data>();
    // The loop dereferences this pointer for each row, so a missing obj_data has to end the test
    // here.
    ASSERT_TRUE(data);
    for (const CatalogueRow& r : kCatalogue) {
        SCOPED_TRACE(r.object);
        EXPECT_EQ(data->wepName[r.type][r.level], r.name);
        EXPECT_EQ(data->wepCost[r.type][r.level], r.cost);
        EXPECT_EQ(data->wepSprite[r.type][r.level], rt::sprite_find(r.sprite));
        // If both lookups failed with the same negative index, the equality above would still
        // hold; this check catches that.
        EXPECT_GE(data->wepSprite[r.type][r.level], 0);
        // The catalogue stores an object index; turning it back into a name makes a mismatch
        // readable.
        EXPECT_EQ(rt::object_get_name(data->wepObj[r.type][r.level]), r.object);
        // A purchase creates a working weapon of that type.
        auto* w = rt::instance_of<par_playerweapon>(
            rt::instance_create_layer(0, 0, global.layerControl, data->wepObj[r.type][r.level]));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->myGunType, r.type);
        EXPECT_TRUE(obj_data::inCatalogue(r.type, r.level));
    }
    // Row 0 is no type, and there is no level beyond 2.
    EXPECT_FALSE(obj_data::inCatalogue(0, 0));
    // These calls sit one step past each edge: level 3 after 2, type 5 after 4, level -1 before 0.
    EXPECT_FALSE(obj_data::inCatalogue(1, 3));
    EXPECT_FALSE(obj_data::inCatalogue(5, 0));
    EXPECT_FALSE(obj_data::inCatalogue(1, -1));
    // A fraction must be refused, not cut down: 1.5 truncated to 1 would give (1, 0), which is the
    // Pitchfork.
    EXPECT_FALSE(obj_data::inCatalogue(1.5, 0));
    EXPECT_EQ(data->wepObj[0][0], rt::noone);
}

// The numeric columns are all doubles, so two swapped values still compile and show up only as a
// failed comparison. The object is held as a pointer to its objectIndex function, which the loop
// calls when it creates the weapon.
struct WeaponValues {
    rt::ObjectIndex (*object)();
    double type, height, dist, muzzleW, muzzleH;
    const char* shotScript;
    // "noone" is compared as text: it is what script_name is expected to give for a weapon that
    // has no draw script.
    const char* drawScript;
    // clip is checked against both clipSize and shotsRemaining, so a new weapon must start with a
    // full clip. Melee rows have perShot 0 and therefore use no rounds.
    double damage, perShot, clip, delay;
    const char* inHand;
};

// Covers the twelve catalogue weapons and the two test weapons. No step runs between creating a
// weapon and reading it, so the timers still hold their starting values.
TEST(Catalogue, WeaponObjectsStartWithTheirOwnValues) {
    test::Game g({.room = "room_farm"});
    fixture::farmPlayer();
    // clang-format off
    const WeaponValues rows[] = {
        {obj_weapon_melee_0::objectIndex, 1, 16, 18, 40, -6, "scr_shotscript_pitchfork", "noone", 1, 0, 100, 50, "spr_wep_pitchfork"},
        {obj_weapon_melee_1::objectIndex, 1, 12, 16, 40, -6, "scr_shotscript_axe", "noone", 3, 0, 100, 40, "spr_wep_axe"},
        {obj_weapon_melee_2::objectIndex, 1, 12, 16, 40, -6, "scr_shotscript_chainsaw", "noone", 1, 0, 100, 1, "spr_wep_chainsaw"},
        {obj_weapon_pistol_0::objectIndex, 2, 20, 18, 20, -10, "scr_shotscript_pistol", "scr_wep_drawscript_revolver", 1, 1, 6, 40, "spr_wep_revolver"},
        {obj_weapon_pistol_1::objectIndex, 2, 20, 18, 40, -6, "scr_shotscript_pistol", "scr_wep_drawscript_revolver", 1, 1, 12, 20, "spr_wep_pistol"},
        {obj_weapon_pistol_2::objectIndex, 2, 20, 18, 40, -6, "scr_shotscript_pistol_beagle", "scr_wep_drawscript_revolver", 4, 1, 9, 40, "spr_wep_beagle"},
        {obj_weapon_shotgun_0::objectIndex, 3, 20, 18, 40, -6, "scr_shotscript_shotgun", "scr_wep_drawscript_shotgun", 1, 1, 8, 120, "spr_wep_shotgun"},
        {obj_weapon_shotgun_1::objectIndex, 3, 20, 18, 40, -6, "scr_shotscript_doubleshotgun", "scr_wep_drawscript_shotgun", 1, 2, 8, 180, "spr_wep_doubleshotgun"},
        {obj_weapon_shotgun_2::objectIndex, 3, 20, 18, 40, -6, "scr_shotscript_autoshotgun", "scr_wep_drawscript_shotgun", 1, 1, 20, 30, "spr_wep_autoshotgun"},
        {obj_weapon_auto_0::objectIndex, 4, 20, 18, 40, -6, "scr_shotscript_auto", "scr_wep_drawscript_auto", 1, 1, 20, 10, "spr_wep_uzi"},
        {obj_weapon_auto_1::objectIndex, 4, 20, 18, 40, -6, "scr_shotscript_auto_rifle", "scr_wep_drawscript_auto", 1, 1, 30, 15, "spr_wep_rifle"},
        {obj_weapon_auto_2::objectIndex, 4, 20, 18, 40, -6, "scr_shotscript_auto_minigun", "scr_wep_drawscript_minigun", 1, 1, 200, 5, "spr_wep_minigun"},
        {obj_weapon_test_0::objectIndex, 2, 12, 16, 40, -6, "scr_shotscript_test", "noone", 1, 1, 10, 20, "spr_gun_default"},
        {obj_weapon_test_1::objectIndex, 4, 12, 25, 40, -6, "scr_shotscript_test", "noone", 1, 1, 200, 5, "spr_gun_default"},
    };
    // clang-format on
    for (const WeaponValues& r : rows) {
        auto* w = rt::instance_of<par_playerweapon>(
            rt::instance_create_layer(0, 0, global.layerControl, r.object()));
        ASSERT_TRUE(w);
        // The label needs the created instance, so it can only be set once the pointer has been
        // checked.
        SCOPED_TRACE(rt::object_get_name(w->object_index));
        // Checks the parent link in the runtime's own object tree, apart from the class conversion
        // above.
        EXPECT_TRUE(rt::object_is_ancestor(w->object_index, par_playerweapon::objectIndex()));
        EXPECT_EQ(w->myGunType, r.type);
        EXPECT_EQ(w->gunHeight, r.height);
        EXPECT_EQ(w->gunDist, r.dist);
        EXPECT_EQ(w->gunMuzzleWidth, r.muzzleW);
        EXPECT_EQ(w->gunMuzzleHeight, r.muzzleH);
        // STREQ compares the characters; a plain EQ on C strings would compare addresses.
        EXPECT_STREQ(rt::script_name(w->shotScript), r.shotScript);
        EXPECT_STREQ(rt::script_name(w->drawScript), r.drawScript);
        EXPECT_EQ(w->damage, r.damage);
        EXPECT_EQ(w->ammoPerShot, r.perShot);
        EXPECT_EQ(w->clipSize, r.clip);
        EXPECT_EQ(w->shotsRemaining, r.clip);
        EXPECT_EQ(w->shotDelayBase, r.delay);
        // The running delay starts at 2 whatever the base is: 120 for the shotgun and 5 for the
        // minigun both begin here.
        EXPECT_EQ(w->shotDelay, 2);
        EXPECT_EQ(w->reloadTimerbase, 60);
        EXPECT_EQ(w->reloadTimer, 60);
        // Creation alone neither assigns nor equips a weapon: the owner and both flags stay empty
        // even though a player is in the room.
        EXPECT_EQ(w->owner, rt::noone);
        EXPECT_EQ(w->active, 0);
        EXPECT_EQ(w->equipped, 0);
        EXPECT_EQ(rt::sprite_get_name(w->gunSprite), r.inHand);
    }
    // The parent's own defaults.
    auto* base = rt::instance_of<par_playerweapon>(
        rt::instance_create_layer(0, 0, global.layerControl, par_playerweapon::objectIndex()));
    ASSERT_TRUE(base);
    // These values show through in a child that does not set its own: a rifle without its own
    // muzzle width would report 20 instead of 40.
    EXPECT_EQ(base->myGunType, 1);
    EXPECT_EQ(base->gunMuzzleWidth, 20);
    EXPECT_STREQ(rt::script_name(base->shotScript), "scr_shotscript_test");
    EXPECT_STREQ(rt::script_name(base->drawScript), "scr_wep_drawscript_test");
    // The parent starts at 0, while the weapons in the table above start at 2.
    EXPECT_EQ(base->shotDelay, 0);
    EXPECT_EQ(base->clipSize, 10);
    EXPECT_EQ(base->shotDelayBase, 20);
    EXPECT_EQ(rt::sprite_get_name(base->gunSprite), "spr_gun_default");
}

}  // namespace
