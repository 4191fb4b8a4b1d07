/*
 * Plays effects at the effect volume and starts music tracks in silence. A track's handle and
 * volume go into the globals, where obj_levelcontroller::step fades them every step.
 */
#include "fx/sound.h"

#include <algorithm>

#include "core/globals.h"
#include "core/obj_data.h"
#include "runtime/audio.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

void scr_sound(int sound) {
    int s = rt::audio_play_sound(sound, 0, false);
    rt::audio_sound_gain(s, global.volumeSFX, 0);
}

void scr_sound_cue(int sound) {
    int s = rt::audio_play_sound_aside(sound, 0);
    rt::audio_sound_gain(s, global.volumeSFX, 0);
}

namespace {
// The previous track of the phase is not stopped: it has faded to silence and ends by itself.
int startTrack(const std::vector<double>& tracks, double& vol) {
    int n = static_cast<int>(tracks.size());
    // With no tracks n - 1 is -1, so max holds the index at 0, and the next line then picks noone
    // without reading the list.
    int i = std::max(0, rt::irandom(n - 1));
    int track = n > 0 ? static_cast<int>(tracks[i]) : rt::noone;
    // This is the caller's global, so the fade-in begins at zero.
    vol = 0;
    return rt::audio_play_sound(track, 100, false);
}
}  // namespace

void scr_set_music_day() {
    auto* data = rt::instance_first<obj_data>();
    if (!data) return;
    global.dayMusic = startTrack(data->dayTrack, global.dayMusicVol);
}
NA_SCRIPT(scr_set_music_day)

void scr_set_music_night() {
    auto* data = rt::instance_first<obj_data>();
    if (!data) return;
    global.nightMusic = startTrack(data->nightTrack, global.nightMusicVol);
}
NA_SCRIPT(scr_set_music_night)
