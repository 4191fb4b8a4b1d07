/*
 * Drives the mixer through its public calls and checks both its bookkeeping and the samples it
 * mixes. The tests start sounds, change their gain or stop them, advance time in steps of a
 * sixtieth of a second, then compare voices, gains and the last mixed block with worked values.
 * Playing flags and gains are also read straight after a call, while voice lists, positions and
 * samples are read once a step has run. Asset ids and instance ids go through the same stop, gain
 * and query calls, so many tests try both kinds.
 */
#include <algorithm>
#include <cmath>

#include "audio_fixture.h"

using audio_test::AudioTest;

namespace {
// The larger number wins when voices run short. The 5, 10 and 50 used further down lie between
// these two.
constexpr int kMusic = 100, kEffect = 0;
}

TEST_F(AudioTest, PlayGivesFreshIdsAndShowsTheVoice) {
    int a = rt::audio_play_sound(longSnd, kEffect, false);
    int b = rt::audio_play_sound(longSnd, kMusic, true);
    ASSERT_GE(a, rt::kFirstSoundInstance);
    EXPECT_GT(b, a);
    EXPECT_TRUE(rt::audio_is_playing(a));
    // Asked with an asset id, the query answers for its instances, so two playing copies of one
    // sound still give one yes.
    EXPECT_TRUE(rt::audio_is_playing(longSnd));
    EXPECT_FALSE(rt::audio_is_playing(shortSnd));
    steps(3);
    auto voices = rt::audio_debug_voices();
    ASSERT_EQ(voices.size(), 2u);
    // Voices are listed in the order they were started, so index 1 is b and index 0 is a.
    EXPECT_EQ(voices[1].instance, b);
    EXPECT_EQ(voices[1].sound, longSnd);
    EXPECT_EQ(voices[1].priority, kMusic);
    EXPECT_TRUE(voices[1].loop);
    EXPECT_NEAR(voices[0].positionSeconds, 3.0 / 60.0, 1e-9);
}

// A sound played aside numbers from its own range, so the next id the game is
// given (and may keep in its state) is the one it would have been given anyway.
TEST_F(AudioTest, ASoundPlayedAsideTakesNoIdFromTheGame) {
    int a = rt::audio_play_sound(longSnd, kEffect, false);
    int aside = rt::audio_play_sound_aside(shortSnd, kEffect);
    int b = rt::audio_play_sound(longSnd, kEffect, false);
    EXPECT_EQ(b, a + 1);
    ASSERT_GE(aside, rt::kFirstAsideInstance);
    EXPECT_TRUE(rt::audio_is_playing(aside));
    rt::audio_sound_gain(aside, 0.5, 0);
    steps(1);
    EXPECT_NEAR(rt::audio_sound_get_gain(aside), 0.5, 1e-6);
    // The sound played aside is listed with the two ordinary ones: only its id is separate, not
    // its voice.
    EXPECT_EQ(rt::audio_debug_voices().size(), 3u);
}

TEST_F(AudioTest, OneShotEndsByItselfAndFreesItsVoice) {
    int id = rt::audio_play_sound(shortSnd, kEffect, false);  // 0.1 s = six steps
    // Five steps are 5/60 = 0.083 s, just short of the end. The sixth reaches 0.1 s exactly, and
    // the sound must already count as over then, not one step later.
    steps(5);
    EXPECT_TRUE(rt::audio_is_playing(id));
    steps(1);
    EXPECT_FALSE(rt::audio_is_playing(id));
    EXPECT_FALSE(rt::audio_is_playing(shortSnd));
    EXPECT_TRUE(rt::audio_debug_voices().empty());
    // The sixth block still carried the end of the sound, so silence can only be checked in the
    // block after it.
    steps(1);
    EXPECT_EQ(lastLeft(), 0.0f);  // silent once over
}

TEST_F(AudioTest, LoopWrapsAndKeepsPlaying) {
    int id = rt::audio_play_sound(shortSnd, kEffect, true);
    steps(20);
    ASSERT_TRUE(rt::audio_is_playing(id));
    // 20 steps are 0.333 s. Three whole passes of 0.1 s are taken off, which leaves 0.033 s, two
    // steps into the fourth pass.
    EXPECT_NEAR(rt::audio_debug_voices()[0].positionSeconds, 20.0 / 60.0 - 0.3, 1e-9);
    EXPECT_FLOAT_EQ(lastLeft(), 0.25f);
}

TEST_F(AudioTest, StereoAtAnotherRateIsResampledAndKeepsItsSides) {
    int id = rt::audio_play_sound(stereoSnd, kEffect, false);  // 0.5 s at 22050 Hz
    steps(1);
    EXPECT_NEAR(lastLeft(), 0.2f, 1e-3);
    EXPECT_NEAR(lastRight(), -0.2f, 1e-3);
    // Half a second is 30 steps: 1 + 28 leaves the sound playing at 29, and one more ends it.
    // Played at 44100 Hz without resampling, it would be over after about 15.
    steps(28);
    EXPECT_TRUE(rt::audio_is_playing(id));
    steps(1);
    EXPECT_FALSE(rt::audio_is_playing(id));  // still half a second long
}

TEST_F(AudioTest, MusicTakesAnEffectsVoiceButNeverTheOtherWay) {
    std::vector<int> effects;
    // Takes every voice, so each later play has to displace one or be refused.
    for (int i = 0; i < rt::kAudioVoices; ++i)
        effects.push_back(rt::audio_play_sound(longSnd, kEffect, false));
    // Another effect replaces the oldest effect.
    int extra = rt::audio_play_sound(longSnd, kEffect, false);
    ASSERT_NE(extra, -1);
    EXPECT_FALSE(rt::audio_is_playing(effects[0]));
    EXPECT_TRUE(rt::audio_is_playing(effects[1]));
    // Music replaces the oldest remaining effect.
    int music = rt::audio_play_sound(longSnd, kMusic, false);
    ASSERT_NE(music, -1);
    EXPECT_FALSE(rt::audio_is_playing(effects[1]));
    EXPECT_TRUE(rt::audio_is_playing(music));
    steps(1);
    // The count stays at the limit after two replacements: a displaced sound is no longer listed,
    // even after the next step.
    EXPECT_EQ(rt::audio_debug_voices().size(), std::size_t(rt::kAudioVoices));

    // With every voice on music, an effect gets none and music keeps playing.
    rt::audio_reset();
    std::vector<int> tracks;
    // No step runs between the reset and these plays, so the reset has to free every voice at
    // once. A refused play would put -1 in the list and fail the loop below.
    for (int i = 0; i < rt::kAudioVoices; ++i)
        tracks.push_back(rt::audio_play_sound(longSnd, kMusic, false));
    EXPECT_EQ(rt::audio_play_sound(shortSnd, kEffect, false), -1);
    for (int t : tracks) EXPECT_TRUE(rt::audio_is_playing(t));
}

TEST_F(AudioTest, TheLowestPriorityGivesWayFirst) {
    std::vector<int> ids;
    // Voice 10 alone gets priority 5 and the others get 50, so the test needs more than ten
    // voices.
    for (int i = 0; i < rt::kAudioVoices; ++i)
        ids.push_back(rt::audio_play_sound(longSnd, i == 10 ? 5 : 50, false));
    int music = rt::audio_play_sound(longSnd, kMusic, false);
    ASSERT_NE(music, -1);
    // By age alone ids[0] would have gone. Priority is compared first, and age only decides
    // between equals, as in the test above.
    EXPECT_FALSE(rt::audio_is_playing(ids[10]));
    EXPECT_TRUE(rt::audio_is_playing(ids[0]));
    EXPECT_EQ(rt::audio_play_sound(longSnd, 10, false), -1);  // everything left is at 50 or more
}

TEST_F(AudioTest, StopByInstanceOrByAsset) {
    int a1 = rt::audio_play_sound(longSnd, kEffect, false);
    int a2 = rt::audio_play_sound(longSnd, kEffect, false);
    int b = rt::audio_play_sound(loudSnd, kEffect, true);
    rt::audio_stop_sound(a1);
    // The flag drops as soon as the stop is called, before any step, although the samples still
    // need the next block to fade.
    EXPECT_FALSE(rt::audio_is_playing(a1));
    EXPECT_TRUE(rt::audio_is_playing(a2));
    rt::audio_stop_sound(longSnd);
    EXPECT_FALSE(rt::audio_is_playing(a2));
    EXPECT_FALSE(rt::audio_is_playing(longSnd));
    EXPECT_TRUE(rt::audio_is_playing(b));
    steps(1);
    auto voices = rt::audio_debug_voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].instance, b);
}

TEST_F(AudioTest, StoppedSoundFadesOutWithoutAClick) {
    rt::audio_play_sound(loudSnd, kEffect, true);
    // One step at full level first, so that the stop has a sounding voice to fade.
    steps(1);
    rt::audio_stop_sound(loudSnd);
    steps(1);
    const auto& block = rt::audio_debug_last_block();
    EXPECT_GT(block[0], 0.5f);    // still sounding right after the stop
    EXPECT_EQ(lastLeft(), 0.0f);  // and gone within the step
    // Samples are interleaved left and right, so i - 2 is the previous left sample. The level may
    // never rise on its way down; 1e-6 allows for rounding.
    for (std::size_t i = 2; i < block.size(); i += 2) ASSERT_LE(block[i], block[i - 2] + 1e-6f);
}

TEST_F(AudioTest, InstanceGainAtOnceOrAsAFade) {
    int id = rt::audio_play_sound(longSnd, kEffect, true);
    rt::audio_sound_gain(id, 0.5, 0);
    EXPECT_DOUBLE_EQ(rt::audio_sound_get_gain(id), 0.5);  // before any mixing
    steps(1);
    // The sound's level of 0.25 times the gain of 0.5.
    EXPECT_FLOAT_EQ(lastLeft(), 0.125f);

    rt::audio_sound_gain(id, 1.0, 1000);  // a second: 60 steps
    // A fade starts from the current gain and moves only as steps are mixed, so nothing has
    // changed yet.
    EXPECT_DOUBLE_EQ(rt::audio_sound_get_gain(id), 0.5);
    steps(30);
    // Half of the 60 steps covers half of the way from 0.5 to 1.0, which is 0.75.
    EXPECT_NEAR(rt::audio_sound_get_gain(id), 0.75, 1e-6);
    EXPECT_NEAR(lastLeft(), 0.25f * 0.75f, 1e-4);
    steps(30);
    EXPECT_NEAR(rt::audio_sound_get_gain(id), 1.0, 1e-9);
    // A fade that ran on at the same rate would reach about 1.083 after ten more steps.
    steps(10);
    EXPECT_NEAR(rt::audio_sound_get_gain(id), 1.0, 1e-9);  // and stays there
    EXPECT_FLOAT_EQ(lastLeft(), 0.25f);
}

TEST_F(AudioTest, AssetGainMultipliesEveryInstanceOfIt) {
    int a = rt::audio_play_sound(longSnd, kEffect, true);
    rt::audio_sound_gain(a, 0.5, 0);
    rt::audio_sound_gain(longSnd, 0.5, 0);
    EXPECT_DOUBLE_EQ(rt::audio_sound_get_gain(longSnd), 0.5);
    EXPECT_DOUBLE_EQ(rt::audio_sound_get_gain(a), 0.5);  // the instance keeps its own
    steps(1);
    // Level, instance gain and asset gain multiply: 0.25 * 0.5 * 0.5 = 0.0625.
    EXPECT_FLOAT_EQ(lastLeft(), 0.25f * 0.25f);
    // The stopped instance fades out within the next step, so the last sample of that block
    // belongs to the new one alone.
    rt::audio_stop_sound(a);
    int b = rt::audio_play_sound(longSnd, kEffect, true);  // a new one starts at the asset's gain
    steps(1);
    EXPECT_DOUBLE_EQ(rt::audio_sound_get_gain(b), 1.0);
    EXPECT_FLOAT_EQ(lastLeft(), 0.25f * 0.5f);
    rt::audio_sound_gain(longSnd, 0.0, 500);  // an asset fade reaches playing instances
    // 500 ms are 30 steps, so after 15 the asset's gain is halfway from 0.5 to 0.
    steps(15);
    EXPECT_NEAR(rt::audio_sound_get_gain(longSnd), 0.25, 1e-6);
    steps(15);
    EXPECT_NEAR(lastLeft(), 0.0f, 1e-4);
    // The last sample of the fade itself may sit slightly above zero, so exact silence is asked
    // for only one step later.
    steps(1);
    EXPECT_EQ(lastLeft(), 0.0f);
    EXPECT_TRUE(rt::audio_is_playing(b));  // silent is not stopped
}

TEST_F(AudioTest, InvalidAndStaleIdsAreIgnored) {
    // Negative ids, ids past the loaded sounds, one just below the instance range and one inside
    // it that was never given out.
    const int bad[] = {
        -4, -1, 4, 999, rt::kFirstSoundInstance - 1, rt::kFirstSoundInstance + 12345};
    for (int id : bad) {
        EXPECT_EQ(rt::audio_play_sound(id, 0, false), -1) << id;
        rt::audio_sound_gain(id, 0.3, 100);
        rt::audio_stop_sound(id);
        EXPECT_FALSE(rt::audio_is_playing(id)) << id;
        // An unknown id reads as gain 0, unlike a loaded asset nobody has touched, which reads as
        // 1.
        EXPECT_EQ(rt::audio_sound_get_gain(id), 0.0) << id;
    }
    EXPECT_EQ(rt::sound_find("nothing"), -1);
    EXPECT_EQ(rt::sound_name(99), "");
    int id = rt::audio_play_sound(shortSnd, 0, false);
    EXPECT_EQ(rt::audio_play_sound(id, 0, false), -1);  // an instance is not an asset
    steps(6);
    ASSERT_FALSE(rt::audio_is_playing(id));
    rt::audio_sound_gain(id, 0.1, 0);  // stale: ended by itself
    rt::audio_stop_sound(id);
    EXPECT_EQ(rt::audio_sound_get_gain(id), 0.0);
    rt::audio_sound_gain(shortSnd, std::nan(""), 0);  // not a number: ignored
    EXPECT_EQ(rt::audio_sound_get_gain(shortSnd), 1.0);
    int next = rt::audio_play_sound(shortSnd, 0, false);
    EXPECT_GT(next, id);  // ids are never reused
}

TEST_F(AudioTest, LoudMixIsLimitedNeverWrapped) {
    // Each voice alone is above 0.5 and there are more than ten, so the plain sum would pass 5.
    // The bounds below hold from the first sample of the first block, so the limiter may neither
    // let the start through nor push it too low.
    for (int i = 0; i < rt::kAudioVoices; ++i) rt::audio_play_sound(loudSnd, kEffect, true);
    for (int s = 0; s < 10; ++s) {
        rt::audio_step();
        for (float x : rt::audio_debug_last_block()) {
            ASSERT_LE(x, 1.0f);
            ASSERT_GT(x, 0.5f);  // a wrapped or clipped-negative sample would show here
        }
    }
}

TEST_F(AudioTest, ResetStopsEverythingAndRestoresAssetGains) {
    rt::audio_play_sound(longSnd, kMusic, true);
    rt::audio_play_sound(shortSnd, kEffect, true);
    rt::audio_sound_gain(longSnd, 0.2, 0);
    steps(2);
    rt::audio_reset();
    EXPECT_FALSE(rt::audio_is_playing(longSnd));
    EXPECT_FALSE(rt::audio_is_playing(shortSnd));
    EXPECT_EQ(rt::audio_sound_get_gain(longSnd), 1.0);
    // The gain is read again after a step, so a 0.2 left waiting from before the reset would show.
    steps(1);
    EXPECT_TRUE(rt::audio_debug_voices().empty());
    EXPECT_EQ(rt::audio_sound_get_gain(longSnd), 1.0);
}

TEST_F(AudioTest, AFloodOfCommandsInOneStepLosesNothing) {
    int id = rt::audio_play_sound(longSnd, kEffect, true);
    // The loop ends on i = 19999, which sets 0.9. Reading 0.3 afterwards shows that the very last
    // command was neither dropped nor overtaken.
    for (int i = 0; i < 20000; ++i) rt::audio_sound_gain(id, (i % 2) ? 0.9 : 0.1, 0);
    rt::audio_sound_gain(id, 0.3, 0);
    steps(1);
    EXPECT_NEAR(rt::audio_sound_get_gain(id), 0.3, 1e-6);
    EXPECT_NEAR(lastLeft(), 0.25f * 0.3f, 1e-6);
}

TEST_F(AudioTest, HeadlessMixingIsDeterministic) {
    auto run = [this]() {
        rt::audio_reset();
        steps(2);  // let the voices the reset stopped fade out
        std::vector<float> out;
        int a = rt::audio_play_sound(longSnd, kMusic, false);
        rt::audio_sound_gain(a, 0.0, 0);
        // 300 ms are 18 steps, so the fade is over before the stop at step 25. Effects start every
        // seven steps and last six, so they overlap the fade, the steady part and the silence
        // after the stop.
        rt::audio_sound_gain(a, 1.0, 300);
        for (int s = 0; s < 40; ++s) {
            if (s % 7 == 0) rt::audio_play_sound(shortSnd, kEffect, false);
            if (s == 25) rt::audio_stop_sound(a);
            rt::audio_step();
            const auto& b = rt::audio_debug_last_block();
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    };
    const std::vector<float> first = run();
    // Two silent runs are equal too: something must have been mixed.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](float s) { return s != 0; }));
    // Compared sample for sample with no tolerance, as any difference between the runs counts.
    EXPECT_EQ(run(), first);
}

TEST_F(AudioTest, ShutdownIsIdempotentAndLeavesASafeEmptyMixer) {
    int id = rt::audio_play_sound(longSnd, kEffect, true);
    rt::audio_shutdown();
    rt::audio_shutdown();
    EXPECT_EQ(rt::sound_count(), 0);
    EXPECT_FALSE(rt::audio_is_playing(id));
    EXPECT_EQ(rt::audio_play_sound(0, 0, false), -1);
    // With no sounds loaded, a step and a reset still have to run without harm.
    rt::audio_step();
    rt::audio_reset();
    std::string error;
    ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
    // A reset begins a new game, numbered from the start as in a fresh process.
    EXPECT_EQ(rt::audio_play_sound(rt::sound_find("long"), 0, false), rt::kFirstSoundInstance);
}

TEST_F(AudioTest, ATrackSilencedInTheStepItStartsIsNeverHeard) {
    // As the music does: start at the asset's gain, set to the fade level before the step ends.
    int id = rt::audio_play_sound(loudSnd, kMusic, false);
    rt::audio_sound_gain(id, 0.0, 0);
    // Both commands fall in the same step and must take effect before its first sample. Even a
    // short start at full level would leave a nonzero value in the block.
    steps(1);
    for (float x : rt::audio_debug_last_block()) ASSERT_EQ(x, 0.0f);
    EXPECT_TRUE(rt::audio_is_playing(id));
}
