/*
 * Fills the weapon tables and track lists when obj_data is created, and sets the globals a run
 * starts from. Sprite, object and sound names become runtime references through core's look-ups,
 * which note the names that miss.
 */
#include "core/obj_data.h"

#include <cmath>

#include "core/globals.h"
#include "core/registry.h"
#include "runtime/assets.h"

namespace {
const WeaponCatalogue* gCatalogue = nullptr;
}  // namespace

// Only the address is kept, so the catalogue must still be alive when create() copies from it.
void obj_data::useCatalogue(const WeaponCatalogue& entries) {
    gCatalogue = &entries;
}

// Whole numbers only: (2, 1) passes, while (2.5, 1), (0, 1) and (2, 3) fail. Row 0 exists but
// counts as outside.
bool obj_data::inCatalogue(double type, double level) {
    return type >= 1 && type <= kWeaponSlots && level >= 0 && level < kWeaponLevelCount &&
           type == std::floor(type) && level == std::floor(level);
}

void obj_data::create() {
    global.debug = 0;
    global.layerInstance = rt::noone;
    global.layerControl = rt::noone;
    global.volumeSFX = 0.75;
    global.volumeMusic = 0.75;
    global.playercash = 0;
    global.playerday = 0;

    for (int l = 0; l < kWeaponLevelCount; ++l) {
        wepCost[0][l] = 0;
        wepSprite[0][l] = rt::noone;
        wepName[0][l].clear();
        wepObj[0][l] = rt::noone;
    }
    // Without a catalogue the loop ends at once and rows 1 to 4 keep their defaults.
    for (int t = 1; t <= kWeaponSlots && gCatalogue; ++t) {
        const auto& row = (*gCatalogue)[t];
        for (int l = 0; l < kWeaponLevelCount; ++l) wepCost[t][l] = row[l].cost;
        for (int l = 0; l < kWeaponLevelCount; ++l) wepSprite[t][l] = core::sprite(row[l].sprite);
        for (int l = 0; l < kWeaponLevelCount; ++l) wepName[t][l] = row[l].name;
        for (int l = 0; l < kWeaponLevelCount; ++l) wepObj[t][l] = core::object(row[l].object);
    }

    dayTrack = {double(core::sound("mus_day1")), double(core::sound("mus_day2")),
                double(core::sound("mus_day3"))};
    nightTrack = {double(core::sound("mus_night1")), double(core::sound("mus_night2")),
                  double(core::sound("mus_night3"))};

    global.dayMusic = static_cast<int>(dayTrack[0]);
    global.dayMusicVol = 1;
    global.nightMusic = static_cast<int>(nightTrack[0]);
    global.nightMusicVol = 0;
}
