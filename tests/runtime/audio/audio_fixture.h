#pragma once
// A headless mixer with a few made-up sounds whose samples are constant, so
// the mixed output tells the applied gain directly.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/audio.h"
#include "runtime/wav.h"

namespace audio_test {

inline std::filesystem::path makeTempDir(const std::string& tag) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto dir =
        std::filesystem::temp_directory_path() / ("na_audio_" + tag + "_" + std::to_string(stamp));
    std::filesystem::create_directories(dir / "sounds");
    return dir;
}

inline rt::WavData constant(int channels, int rate, double seconds, float left, float right) {
    rt::WavData w;
    w.channels = channels;
    w.sampleRate = rate;
    std::size_t frames = std::size_t(seconds * rate + 0.5);
    for (std::size_t i = 0; i < frames; ++i) {
        w.samples.push_back(left);
        if (channels == 2) w.samples.push_back(right);
    }
    return w;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline std::filesystem::path synthTool() {
    return std::filesystem::path(NA_TEST_ASSET_DIR).parent_path() / "tools" / "synth" / "na_synth";
}

inline std::string quoted(const std::filesystem::path& p) {
    return std::string(1, '"').append(p.string()).append(1, '"');
}

// A sine at hz, left at amplitude left and right at right, as the build
// would encode a music recording.
inline bool makeOgg(const std::filesystem::path& ogg, double seconds, double hz, float left,
                    float right) {
    rt::WavData w;
    w.channels = 2;
    w.sampleRate = 44100;
    std::size_t frames = std::size_t(seconds * w.sampleRate + 0.5);
    for (std::size_t i = 0; i < frames; ++i) {
        float x = float(std::sin(6.283185307179586 * hz * double(i) / w.sampleRate));
        w.samples.push_back(left * x);
        w.samples.push_back(right * x);
    }
    std::string error;
    std::filesystem::path wav = ogg;
    wav.replace_extension(".src.wav");
    if (!rt::wav_write(wav.string(), w, error)) return false;
    std::string cmd = quoted(synthTool()) + " --quiet " + quoted(wav) + " " + quoted(ogg);
    bool ok = std::system(cmd.c_str()) == 0;
    std::filesystem::remove(wav);
    return ok;
}

class AudioTest : public ::testing::Test {
  protected:
    // short: 0.1 s (exactly six steps) at 0.25; long: 2 s at 0.25;
    // loud: 1 s at 0.9; stereo: 0.5 s at 22050 Hz, +0.2 left and -0.2 right.
    void SetUp() override {
        dir_ = makeTempDir("mix");
        std::string error;
        ASSERT_TRUE(rt::wav_write((dir_ / "sounds/short.wav").string(),
                                  constant(1, 44100, 0.1, 0.25f, 0), error));
        ASSERT_TRUE(rt::wav_write((dir_ / "sounds/long.wav").string(),
                                  constant(1, 44100, 2.0, 0.25f, 0), error));
        ASSERT_TRUE(rt::wav_write((dir_ / "sounds/loud.wav").string(),
                                  constant(1, 44100, 1.0, 0.9f, 0), error));
        ASSERT_TRUE(rt::wav_write((dir_ / "sounds/stereo.wav").string(),
                                  constant(2, 22050, 0.5, 0.2f, -0.2f), error));
        writeFile(dir_ / "sounds/sounds.txt", "short\nlong\n\nloud\nstereo\n");
        rt::audio_shutdown();
        rt::audio_init_headless(true);  // these tests listen to the mix
        ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
        shortSnd = rt::sound_find("short");
        longSnd = rt::sound_find("long");
        loudSnd = rt::sound_find("loud");
        stereoSnd = rt::sound_find("stereo");
    }
    void TearDown() override {
        rt::audio_shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) rt::audio_step();
    }
    // Left and right of the last frame mixed by the last step.
    static float lastLeft() {
        return rt::audio_debug_last_block()[2 * rt::kAudioFramesPerStep - 2];
    }
    static float lastRight() {
        return rt::audio_debug_last_block()[2 * rt::kAudioFramesPerStep - 1];
    }

    std::filesystem::path dir_;
    int shortSnd = -1, longSnd = -1, loudSnd = -1, stereoSnd = -1;
};

}  // namespace audio_test
