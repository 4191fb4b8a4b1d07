/*
 * Runs the farm's clock and what hangs on it. create() builds the plant grid and the day tables,
 * step() counts the phase down, flips day and night and fades the music, and drawEnd() moves the
 * tint towards the current phase. endStep() watches for the player's absence and leads to the
 * game-over room. isDay and dayNumber are the state these events share.
 */
#include "core/obj_levelcontroller.h"

#include <algorithm>

#include "core/game.h"
#include "core/globals.h"
#include "core/timing.h"
#include "fx/sound.h"
#include "player/par_player.h"
#include "runtime/audio.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"

NA_OBJECT_DEF(obj_levelcontroller, NA_ROOT_OBJECT)

namespace {
constexpr int kKeyC = 67, kKeyR = 82, kKeyT = 84;
constexpr rt::Color kDayTint = 65535, kNightTint = 16711680;
}  // namespace

void obj_levelcontroller::create() {
    global.layerInstance = rt::layer_get_id("Instances");
    global.layerControl = rt::layer_get_id("Control");
    // One cell for each 32 by 32 pixels: a 960 by 512 room gives 30 by 16 cells. cleanUp()
    // destroys the grid.
    global.plantGrid = rt::ds_grid_create(rt::room_width / 32, rt::room_height / 32);

    gameOverTimer = sec(2);
    money = 0;
    isDay = 1;
    dayNumber = 1;
    timeTillNextPhase = sec(180);
    nightAlpha = 0.1;
    nightColor = kDayTint;
    colorShift = 0;
    upgradeBox = {0, rt::noone, rt::noone, rt::noone, rt::noone};
    upgradeBoxXpos = {0, 320, 356, 390, 421};
    healthBox = rt::noone;
    healthBoxXpos = 620;
    ammoBox = rt::noone;
    ammoBoxXpos = 680;

    // The class parents come with the enemies; by name, so the tables stand before they do.
    enemyClass = {rt::object_find("par_enemy_peon"), rt::object_find("par_enemy_hulk"),
                  rt::object_find("par_enemy_mega")};
    // Per day: {peons, hulks, class 2}.
    enemySlots = {{0, 0, 0}, {6, 0, 0}, {8, 1, 0}, {10, 1, 0}};
    // Here and in the table below, rows go by day and columns by class, in the order of
    // enemyClass. Both need as many rows as dayMax + 1.
    enemySpawnFirstAppear = {{0, 0, 0},
                             {sec(10), sec(5), sec(5)},
                             {sec(10), sec(150), sec(5)},
                             {sec(10), sec(90), sec(5)}};
    enemySpawnCheckTimeBase = {{0, 0, 0},
                               {sec(4), sec(10), sec(10)},
                               {sec(4), sec(10), sec(10)},
                               {sec(5), sec(15), sec(10)}};
    // The working copy of one row of the base table, filled by scr_set_night_stats(). That call
    // has to come after the table, dayNumber and dayMax are set, since it reads all three.
    enemySpawnCheckTime = {0, 0, 0};
    dayMax = 3;
    scr_set_night_stats();

    scr_set_music_night();
    scr_set_music_day();
}

void obj_levelcontroller::step() {
    // The phase flips only when the count lands on zero, so whatever sets it must use a value that
    // steps of 1 bring there. The debug key's 5 flips the phase on the fifth step.
    timeTillNextPhase -= 1;
    if (rt::realEq(timeTillNextPhase, 0)) {
        if (rt::realEq(isDay, 1)) {
            // dayNumber rises at dawn, not at dusk, so the night after day 1 still reads row 1.
            isDay = 0;
            scr_set_night_stats();
            scr_set_music_night();
        } else {
            scr_set_music_day();
            isDay = 1;
            dayNumber += 1;
        }
        timeTillNextPhase = sec(180);
    }

    // The incoming track rises over 1000 steps, the outgoing one falls over 500.
    if (rt::isTrue(isDay)) {
        global.dayMusicVol = rt::clamp(global.dayMusicVol + 0.001, 0, 1);
        global.nightMusicVol = rt::clamp(global.nightMusicVol - 0.002, 0, 1);
    } else {
        global.dayMusicVol = rt::clamp(global.dayMusicVol - 0.002, 0, 1);
        global.nightMusicVol = rt::clamp(global.nightMusicVol + 0.001, 0, 1);
    }
    // The fade and the player's music volume are kept apart and multiplied here, so a changed
    // setting is heard on the next step without upsetting the fade. A fade of 0.5 at volume 0.75
    // gives 0.375.
    rt::audio_sound_gain(global.dayMusic, global.dayMusicVol * global.volumeMusic, 0);
    rt::audio_sound_gain(global.nightMusic, global.nightMusicVol * global.volumeMusic, 0);

    restockSupplyBoxes();

    // Days past the last row reuse it: with dayMax 3, day 7 gives row 3.
    const int d = static_cast<int>(std::min(dayMax, dayNumber));
    if (rt::isTrue(isDay))
        removeDayEnemies();
    else
        spawnNightEnemies(d);
}

// Waits for the supply boxes (weapon crates, health and ammunition boxes), which
// the farm work adds; they are dropped here from above the field each step one is missing.
void obj_levelcontroller::restockSupplyBoxes() {}

// Waits for the enemies: the night spawn loop over the rows of the tables above.
void obj_levelcontroller::spawnNightEnemies(int /*row*/) {}

// Waits for the enemies: leftovers vanish at random moments of the day.
void obj_levelcontroller::removeDayEnemies() {}

// The countdown moves only while no player instance exists, and it is not wound back if one
// appears again.
void obj_levelcontroller::endStep() {
    if (rt::instance_exists(par_player::objectIndex())) return;
    gameOverTimer = timer(gameOverTimer);
    if (gameOverTimer < 1) {
        // The result goes into globals before the room changes, so it can be read without this
        // controller.
        global.playerday = dayNumber;
        global.playercash = money;
        rt::room_goto(game::kRoomGameover);
    }
}

// Each draw moves the values by 0.001, so the colour needs about 1000 draws to cross over, and the
// alpha about 600 between 0.15 and 0.75. On the first day the alpha stays at 0.1, as it falls only
// from above 0.15.
void obj_levelcontroller::drawEnd() {
    // By day the tint lightens to 0.15, not back to its starting 0.1.
    if (rt::isTrue(isDay)) {
        if (nightAlpha > 0.15) nightAlpha -= 0.001;
        if (colorShift > 0) colorShift -= 0.001;
    } else {
        if (nightAlpha < 0.75) nightAlpha += 0.001;
        if (colorShift < 1) colorShift += 0.001;
    }
    nightColor = rt::merge_color(kDayTint, kNightTint, colorShift);
}

void obj_levelcontroller::cleanUp() { rt::ds_grid_destroy(global.plantGrid); }

void obj_levelcontroller::keyPress(int key) {
    if (!rt::isTrue(global.debug)) return;
    switch (key) {
        case kKeyC: money += 1000; break;
        case kKeyR: rt::room_restart(); break;
        case kKeyT: timeTillNextPhase = 5; break;
        default: break;
    }
}

void obj_levelcontroller::globalMiddlePressed() {
    if (!rt::isTrue(global.debug)) return;
    // Sets hp and removes nobody, so the game-over countdown waits until the player instances are
    // gone.
    rt::with_each<par_player>([](par_player& p) { p.hp = 0; });
}

void obj_levelcontroller::visitVars(rt::VarVisitor& v) {
    v("gameOverTimer", gameOverTimer);
    v("money", money);
    v("isDay", isDay);
    v("dayNumber", dayNumber);
    v("timeTillNextPhase", timeTillNextPhase);
    v("nightAlpha", nightAlpha);
    v("nightColor", nightColor);
    v("colorShift", colorShift);
    v.reals("upgradeBox", upgradeBox.data(), upgradeBox.size());
    v.reals("upgradeBoxXpos", upgradeBoxXpos.data(), upgradeBoxXpos.size());
    v("healthBox", healthBox);
    v("healthBoxXpos", healthBoxXpos);
    v("ammoBox", ammoBox);
    v("ammoBoxXpos", ammoBoxXpos);
    const double classes[3] = {double(enemyClass[0]), double(enemyClass[1]), double(enemyClass[2])};
    v("enemyClass", classes);
    v("enemySlots", enemySlots);
    v("enemySpawnFirstAppear", enemySpawnFirstAppear);
    v("enemySpawnCheckTimeBase", enemySpawnCheckTimeBase);
    v.reals("enemySpawnCheckTime", enemySpawnCheckTime.data(), enemySpawnCheckTime.size());
    v("dayMax", dayMax);
}

// Works on the instance whose event is running, and does nothing when that is not the level
// controller. The check for an empty table also keeps the upper bound of the clamp from becoming
// -1. On day 5 with dayMax 3 it copies row 3: 5, 15 and 10 seconds, held in steps.
void scr_set_night_stats() {
    auto* s = dynamic_cast<obj_levelcontroller*>(rt::self());
    if (!s || s->enemySpawnCheckTimeBase.empty()) return;
    const int rows = static_cast<int>(s->enemySpawnCheckTimeBase.size());
    const int d = std::clamp(static_cast<int>(std::min(s->dayMax, s->dayNumber)), 0, rows - 1);
    for (int c = 0; c < 3; ++c) s->enemySpawnCheckTime[c] = s->enemySpawnCheckTimeBase[d][c];
}
