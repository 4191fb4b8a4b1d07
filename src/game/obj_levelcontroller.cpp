/*
 * Runs a game on the farm from its first day to the game-over room. Each step moves the session's
 * clock, and the phase change it returns drives the cues, the music and the night's stats; then
 * the boxes are restocked and enemies spawned or removed by phase. The end of the step watches for
 * the player's absence, and the draw part shifts the tint that obj_drawcontroller paints. The
 * session opened in create stays open until cleanUp.
 */
#include "game/obj_levelcontroller.h"

#include <algorithm>

#include "core/globals.h"
#include "core/run_stats.h"
#include "core/timing.h"
#include "enemies/night_spawning.h"
#include "farm/par_supplybox.h"
#include "fx/feedback.h"
#include "fx/sound.h"
#include "game/game.h"
#include "player/par_player.h"
#include "runtime/audio.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"

namespace {
constexpr int kKeyC = 67, kKeyR = 82, kKeyT = 84;
// Yellow by day and blue by night, with red in the low byte.
constexpr rt::Color kDayTint = 65535, kNightTint = 16711680;
}  // namespace

void obj_levelcontroller::create() {
    global.layerInstance = rt::layer_get_id("Instances");
    global.layerControl = rt::layer_get_id("Control");
    // One cell for each 32 pixels: a width of 960 gives 30 columns.
    global.plantGrid = rt::ds_grid_create(rt::room_width / 32, rt::room_height / 32);

    gameOverTimer = sec(2);
    session.open();
    session.setClock(true, 1, sec(180));

    night_spawning_init(spawns);
    scr_set_night_stats(spawns, session);

    // Both tracks start at volume 0, since step sets the gain of both handles from the first step
    // on. Each call takes a random number, so their order affects which tracks are picked.
    scr_set_music_night();
    scr_set_music_day();
}

void obj_levelcontroller::step() {
    const PhaseChange change = session.countDown(sec(180));
    feedback_clock(session, change);
    switch (change) {
        case PhaseChange::dusk:
            scr_set_night_stats(spawns, session);
            scr_set_music_night();
            break;
        case PhaseChange::dawn:
            scr_set_music_day();
            break;
        case PhaseChange::none:
            break;
    }

    // The incoming track rises over 1000 steps, the outgoing one falls over 500.
    if (session.day()) {
        global.dayMusicVol = rt::clamp(global.dayMusicVol + 0.001, 0, 1);
        global.nightMusicVol = rt::clamp(global.nightMusicVol - 0.002, 0, 1);
    } else {
        global.dayMusicVol = rt::clamp(global.dayMusicVol - 0.002, 0, 1);
        global.nightMusicVol = rt::clamp(global.nightMusicVol + 0.001, 0, 1);
    }
    // The fade is multiplied by the menu's music volume every step, so a changed setting is heard
    // at once.
    rt::audio_sound_gain(global.dayMusic, global.dayMusicVol * global.volumeMusic, 0);
    rt::audio_sound_gain(global.nightMusic, global.nightMusicVol * global.volumeMusic, 0);

    const auto* player = rt::instance_first<par_player>();
    restock_supply_boxes(boxes, player);

    // Days past the end of the tables reuse the last one: with a dayMax of 20, day 25 spawns as
    // day 20.
    const int d = static_cast<int>(std::min(spawns.dayMax, session.dayNumber()));
    if (session.day())
        remove_day_enemies();
    else
        spawn_night_enemies(spawns, session, d);
}

void obj_levelcontroller::endStep() {
    stats_money_held(session.money());
    if (rt::instance_exists(par_player::objectIndex())) return;
    // Counts only while no player exists, which leaves about two seconds between the death and the
    // game-over room.
    gameOverTimer = timer(gameOverTimer);
    if (gameOverTimer < 1) {
        // Copied out before the room change, because cleanUp closes the session.
        global.playerday = session.dayNumber();
        global.playercash = session.money();
        stats_game_over(session.dayNumber());
        rt::room_goto(core::kRoomGameover);
    }
}

void obj_levelcontroller::drawEndKeep() {
    // By day the tint lightens to 0.15, not back to its starting 0.1.
    if (session.day()) {
        // At 0.001 a step, going from 0.15 to 0.75 takes about 600 steps, while the full colour
        // shift takes about 1000.
        if (nightAlpha > 0.15) nightAlpha -= 0.001;
        if (colorShift > 0) colorShift -= 0.001;
    } else {
        if (nightAlpha < 0.75) nightAlpha += 0.001;
        if (colorShift < 1) colorShift += 0.001;
    }
    nightColor = rt::merge_color(kDayTint, kNightTint, colorShift);
}

void obj_levelcontroller::cleanUp() {
    session.close();
    rt::ds_grid_destroy(global.plantGrid);
}

void obj_levelcontroller::keyPress(int key) {
    if (!rt::isTrue(global.debug)) return;
    switch (key) {
        case kKeyC:
            session.earn(1000, Earning::grant);
            break;
        case kKeyR:
            rt::room_restart();
            break;
        case kKeyT:
            // Keeps the phase and the day; the 5 is passed as it is, not through sec().
            session.setClock(session.day(), session.dayNumber(), 5);
            break;
        default:
            break;
    }
}

void obj_levelcontroller::globalMiddlePressed() {
    if (!rt::isTrue(global.debug)) return;
    // Only hp changes here; endStep acts once the player instance is gone.
    rt::with_each<par_player>([](par_player& p) { p.hp = 0; });
}
