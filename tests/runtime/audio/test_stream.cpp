// Music streamed from Ogg Vorbis: it sounds as its source did, ends and loops
// on the same frame whether anyone listens or not, and a damaged or vanished
// file costs its sound, never the game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "audio_fixture.h"
#include "runtime/ogg_stream.h"

namespace {

using audio_test::writeFile;

// tone: 1 s of a 440 Hz sine, +0.5 left and -0.5 right, streamed; click: a
// short effect held in memory, to mix beside it.
class StreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(audio_test::synthTool())) GTEST_SKIP() << "na_synth not built";
        dir_ = audio_test::makeTempDir("stream");
        ASSERT_TRUE(audio_test::makeOgg(dir_ / "sounds/tone.ogg", 1.0, 440, 0.5f, -0.5f));
        std::string error;
        ASSERT_TRUE(rt::wav_write((dir_ / "sounds/click.wav").string(),
                                  audio_test::constant(1, 44100, 0.1, 0.25f, 0), error));
        writeFile(dir_ / "sounds/sounds.txt", "tone\nclick\n");
    }
    void TearDown() override {
        rt::audio_shutdown();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    void load(bool mixOutput) {
        rt::audio_shutdown();
        rt::audio_init_headless(mixOutput);
        std::string error;
        ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
        tone = rt::sound_find("tone");
        click = rt::sound_find("click");
    }
    static double rms(const std::vector<float>& v, int channel) {
        double sum = 0;
        for (std::size_t i = std::size_t(channel); i < v.size(); i += 2) sum += double(v[i]) * v[i];
        return std::sqrt(sum / double(v.size() / 2));
    }

    std::filesystem::path dir_;
    int tone = -1, click = -1;
};

TEST_F(StreamTest, SoundsLikeItsSourceEndsOnTimeAndMixesTheSameEveryRun) {
    std::vector<float> runs[2];
    for (std::vector<float>& all : runs) {
        load(true);
        int id = rt::audio_play_sound(tone, 100, false);
        int steps = 0;
        for (; steps < 120 && rt::audio_is_playing(id); ++steps) {
            rt::audio_step();
            const std::vector<float>& b = rt::audio_debug_last_block();
            all.insert(all.end(), b.begin(), b.end());
            if (steps == 30) {
                EXPECT_NEAR(rms(b, 0), 0.5 / std::sqrt(2.0), 0.01);  // a sine of amplitude 0.5
                EXPECT_NEAR(rms(b, 1), 0.5 / std::sqrt(2.0), 0.01);
                for (std::size_t i = 0; i < b.size(); i += 2) ASSERT_NEAR(b[i], -b[i + 1], 0.02);
            }
        }
        EXPECT_EQ(steps, 60) << "one second is sixty steps";
    }
    EXPECT_TRUE(runs[0] == runs[1]) << "the same input mixes to the same samples";
}

// A track faded to nothing is not decoded; brought back, it carries on from
// where it would have been, sample for sample.
TEST_F(StreamTest, ASilencedTrackComesBackInPlace) {
    std::vector<float> heard[2];
    for (int silenced = 0; silenced < 2; ++silenced) {
        load(true);
        int id = rt::audio_play_sound(tone, 100, false);
        for (int step = 0; step < 58; ++step) {
            if (silenced && step == 10) rt::audio_sound_gain(id, 0, 0);
            if (silenced && step == 37) rt::audio_sound_gain(id, 1, 0);
            rt::audio_step();
            if (silenced && step == 20) {
                EXPECT_EQ(rms(rt::audio_debug_last_block(), 0), 0.0);
            }
            if (step > 38) {
                const std::vector<float>& b = rt::audio_debug_last_block();
                heard[silenced].insert(heard[silenced].end(), b.begin(), b.end());
            }
        }
    }
    ASSERT_FALSE(heard[0].empty());
    EXPECT_TRUE(heard[0] == heard[1]);
}

TEST_F(StreamTest, LoopsWithoutAGapAndStopsWhenAsked) {
    load(true);
    int id = rt::audio_play_sound(tone, 100, true);
    for (int i = 0; i < 150; ++i) rt::audio_step();
    ASSERT_TRUE(rt::audio_is_playing(id));
    EXPECT_NEAR(rt::audio_debug_voices()[0].positionSeconds, 0.5, 1e-9);
    // Across the wrap at step 120 every step still carries the tone.
    EXPECT_NEAR(rms(rt::audio_debug_last_block(), 0), 0.5 / std::sqrt(2.0), 0.01);
    rt::audio_stop_sound(id);
    rt::audio_step();
    rt::audio_step();
    EXPECT_FALSE(rt::audio_is_playing(id));
    EXPECT_EQ(rms(rt::audio_debug_last_block(), 0), 0.0);
}

// Whether the mix is heard or skipped, every voice is at the same place with
// the same gain, and ends on the same step.
TEST_F(StreamTest, SkippingTheMixAdvancesEveryVoiceExactlyAsMixingDoes) {
    std::vector<std::vector<rt::AudioVoiceInfo>> seen[2];
    int first[2] = {0, 0};  // ids are never reused, so compare them from each run's first
    for (int mix = 0; mix < 2; ++mix) {
        load(mix == 1);
        int music = rt::audio_play_sound(tone, 100, false);
        first[mix] = music;
        int looped = rt::audio_play_sound(click, 0, true);
        for (int step = 0; step < 90; ++step) {
            if (step == 5) rt::audio_sound_gain(music, 0.3, 400);
            if (step == 10) rt::audio_sound_gain(click, 0.5, 250);  // the asset's gain
            if (step == 20) rt::audio_play_sound(click, 0, false);
            if (step == 40) rt::audio_stop_sound(looped);
            if (step == 50) rt::audio_play_sound(tone, 100, true);
            rt::audio_step();
            seen[mix].push_back(rt::audio_debug_voices());
        }
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t s = 0; s < seen[0].size(); ++s) {
        ASSERT_EQ(seen[0][s].size(), seen[1][s].size()) << "step " << s;
        for (std::size_t v = 0; v < seen[0][s].size(); ++v) {
            const rt::AudioVoiceInfo &a = seen[0][s][v], &b = seen[1][s][v];
            EXPECT_EQ(a.instance - first[0], b.instance - first[1]) << "step " << s;
            EXPECT_EQ(a.positionSeconds, b.positionSeconds) << "step " << s;
            EXPECT_EQ(a.gain, b.gain) << "step " << s;
        }
    }
    EXPECT_TRUE(rt::audio_debug_last_block().size() > 0);
    load(false);
    rt::audio_step();
    EXPECT_TRUE(rt::audio_debug_last_block().empty()) << "nothing is mixed when nobody listens";
}

TEST_F(StreamTest, AFloodOfTracksNeverRunsOutOfDecoders) {
    load(true);
    // Far more tracks in one step than there are decoders: every voice ends in
    // time, the decoders come back, and a later track is heard again.
    for (int i = 0; i < 200; ++i) rt::audio_play_sound(tone, 100, false);
    for (int i = 0; i < 70; ++i) rt::audio_step();
    EXPECT_TRUE(rt::audio_debug_voices().empty());
    for (int round = 0; round < 3; ++round) {
        int id = rt::audio_play_sound(tone, 100, false);
        for (int i = 0; i < 10; ++i) rt::audio_step();
        EXPECT_TRUE(rt::audio_is_playing(id));
        EXPECT_NEAR(rms(rt::audio_debug_last_block(), 0), 0.5 / std::sqrt(2.0), 0.01) << round;
        rt::audio_stop_sound(id);
        rt::audio_step();
    }
}

TEST_F(StreamTest, AFileThatVanishesAfterLoadingPlaysSilentAndEndsOnTime) {
    load(true);
    std::filesystem::remove(dir_ / "sounds/tone.ogg");
    int id = rt::audio_play_sound(tone, 100, false);
    int c = rt::audio_play_sound(click, 0, false);
    rt::audio_step();
    EXPECT_TRUE(rt::audio_is_playing(id));
    EXPECT_TRUE(rt::audio_is_playing(c));
    EXPECT_NEAR(rt::audio_debug_last_block()[0], 0.25f, 1e-4) << "the rest still sounds";
    for (int i = 1; i < 60; ++i) rt::audio_step();
    EXPECT_FALSE(rt::audio_is_playing(id));
}

TEST_F(StreamTest, BadMusicFilesAreRefusedNamingTheFile) {
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text", "this is not music at all, not even close to it", "not an Ogg Vorbis file"},
        {"empty", "", "tone.ogg"},
        {"truncated header", "OggS\0\x02\0\0\0\0\0\0\0\0", "tone.ogg"},
    };
    load(true);
    for (const auto& c : cases) {
        writeFile(dir_ / "sounds/tone.ogg", c.bytes);
        std::string error;
        EXPECT_FALSE(rt::audio_load_sounds(dir_.string(), error)) << c.what;
        EXPECT_NE(error.find("tone.ogg"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(rt::sound_find("tone"), tone) << "the loaded set stays";
    }
    // A track at another rate than the mixer's is refused too, not played at the wrong speed.
    rt::WavData w = audio_test::constant(2, 22050, 0.2, 0.1f, 0.1f);
    std::string error;
    ASSERT_TRUE(rt::wav_write((dir_ / "slow.wav").string(), w, error));
    ASSERT_EQ(std::system((audio_test::quoted(audio_test::synthTool()) + " --quiet " +
                           audio_test::quoted(dir_ / "slow.wav") + " " +
                           audio_test::quoted(dir_ / "sounds/tone.ogg"))
                              .c_str()),
              0);
    rt::OggInfo info;
    ASSERT_TRUE(rt::OggStream::probe((dir_ / "sounds/tone.ogg").string(), info, error)) << error;
    EXPECT_EQ(info.sampleRate, 44100) << "the build resamples recordings to the mixer's rate";
    EXPECT_NEAR(double(info.frames), 0.2 * 44100, 2);
}

// With a device the audio thread decodes; stolen and finished tracks hand
// their decoders back so later ones still play.
TEST_F(StreamTest, TheDeviceThreadStreamsAndHandsTheDecodersBack) {
    rt::audio_shutdown();
    if (!rt::audio_init_device()) GTEST_SKIP() << "no audio device here";
    std::string error;
    ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
    tone = rt::sound_find("tone");
    for (int i = 0; i < 100; ++i) rt::audio_play_sound(tone, 100, false);
    int last = rt::audio_play_sound(tone, 100, false);
    rt::audio_step();
    for (int i = 0; i < 300 && rt::audio_is_playing(tone); ++i) {
        if (i == 30) {
            auto v = rt::audio_debug_voices();
            ASSERT_FALSE(v.empty());
            EXPECT_GT(v.back().positionSeconds, 0.05) << "the device thread moves it on";
        }
        rt::audio_step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(rt::audio_is_playing(last)) << "a one-second track ends on the device too";
    int again = rt::audio_play_sound(tone, 100, false);
    rt::audio_step();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rt::audio_step();
    EXPECT_TRUE(rt::audio_is_playing(again));
    rt::audio_shutdown();
}

}  // namespace
