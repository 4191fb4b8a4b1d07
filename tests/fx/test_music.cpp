// The music scripts and the effect script: what plays, at what priority and gain.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/globals.h"
#include "core/obj_data.h"
#include "fx/sound.h"
#include "runtime/audio.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

// An instance the debug list no longer holds gives an empty optional, which the last test takes as
// proof that a track is gone.
std::optional<rt::AudioVoiceInfo> voice(int instance) {
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
        if (v.instance == instance) return v;
    return std::nullopt;
}

TEST(Music, EachPhaseStartsOneOfItsTracksOnceAtPriority100WithItsFadeAtZero) {
    test::Game g;  // the menu: no music of its own
    auto* data = test::find<obj_data>();
    std::set<int> dayPicked, nightPicked;
    // If the three tracks are equally likely, forty rounds miss a given one with a chance of
    // (2/3)^40, about one in ten million.
    for (int round = 0; round < 40; ++round) {
        // Set away from zero first, so that the zero read after the step shows a reset and not
        // just a starting value.
        global.dayMusicVol = 0.6;
        scr_set_music_day();
        scr_set_music_night();
        g.step();
        EXPECT_EQ(global.dayMusicVol, 0);
        EXPECT_EQ(global.nightMusicVol, 0);
        auto d = voice(global.dayMusic);
        auto n = voice(global.nightMusic);
        ASSERT_TRUE(d && n) << "round " << round;
        EXPECT_EQ(d->priority, 100);
        EXPECT_FALSE(d->loop);
        EXPECT_FALSE(n->loop);
        EXPECT_NE(std::find(data->dayTrack.begin(), data->dayTrack.end(), d->sound),
                  data->dayTrack.end());
        EXPECT_NE(std::find(data->nightTrack.begin(), data->nightTrack.end(), n->sound),
                  data->nightTrack.end());
        dayPicked.insert(d->sound);
        nightPicked.insert(n->sound);
        rt::audio_stop_sound(global.dayMusic);
        rt::audio_stop_sound(global.nightMusic);
    }
    EXPECT_EQ(dayPicked.size(), 3u) << "every day track gets its turn";
    EXPECT_EQ(nightPicked.size(), 3u);
}

TEST(Music, EffectsPlayOnceAtTheEffectVolumeChosenWhenTheyStart) {
    test::Game g;
    int click = rt::sound_find("snd_click");
    int gun = rt::sound_find("snd_gunshot");
    ASSERT_GE(click, 0);
    global.volumeSFX = 0.4;
    scr_sound(gun);
    g.step();
    auto voices = rt::audio_debug_voices();
    ASSERT_EQ(voices.size(), 1u);
    // The instance is kept because a second gunshot joins the list later, and a lookup by instance
    // still finds the first one.
    int first = voices[0].instance;
    EXPECT_EQ(voices[0].priority, 0);
    EXPECT_NEAR(voices[0].gain, 0.4, 1e-6);
    global.volumeSFX = 1.1;
    scr_sound(gun);
    g.step();
    EXPECT_NEAR(voice(first)->gain, 0.4, 1e-6) << "a playing effect keeps its gain";
    // The newest voice is expected at the back of the list.
    EXPECT_NEAR(rt::audio_debug_voices().back().gain, 1.1, 1e-6);
    scr_sound(-1);  // no such sound: nothing plays, nothing breaks
    g.step();
    // Both gunshots are still sounding here and index -1 has added no third voice.
    EXPECT_EQ(rt::audio_debug_voices().size(), 2u);
}

TEST(Music, ATrackThatEndsLeavesItsPhaseSilent) {
    test::Game g;
    scr_set_music_day();
    g.step();
    // Copied so that the checks after 13200 steps ask about this very instance, whatever the
    // global holds by then.
    int track = global.dayMusic;
    ASSERT_TRUE(rt::audio_is_playing(track));
    // Every track outlasts its 180 s phase, the longest by well under 40 s: run past it.
    g.step(60 * 220);
    EXPECT_FALSE(rt::audio_is_playing(track));
    EXPECT_FALSE(voice(track).has_value());
}

}  // namespace
