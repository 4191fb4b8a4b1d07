/*
 * Checks how sound sets are loaded: a broken set must be refused with an error naming the culprit,
 * and a good one must replace the set in use. The fixture's tests start with four made-up sounds
 * loaded into a headless mixer, write other lists and files to a temporary directory, load again
 * and look at ids, playback or the mixed output. The check of the game's own sounds works without
 * the fixture, decoding each file itself before giving the whole set to the loader. The mixer is
 * shared by the whole process, so a test that changes its mode shuts it down first.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "audio_fixture.h"
#include "runtime/ogg_stream.h"

using audio_test::AudioTest;
using audio_test::writeFile;

TEST_F(AudioTest, LoadErrorsNameTheFileAndKeepTheLoadedSounds) {
    auto bad = audio_test::makeTempDir("bad");
    std::string error;
    // A wavName with empty wavBytes means a good copy of short.wav, so in the "listed twice" case
    // the repeated name is the only thing wrong.
    struct Case {
        const char* what;
        std::string list;
        std::string wavName, wavBytes;  // one extra file to put beside the list
        std::string mustName;
    };
    // clang-format off
    const Case cases[] = {
        {"no list", "", "", "", "sounds.txt"},
        {"missing wav", "snd_gone\n", "", "", "snd_gone.wav"},
        {"damaged wav", "snd_bad\n", "snd_bad.wav", "RIFF\x10\0\0\0WAVEjunkjunk", "snd_bad.wav"},
        {"text as wav", "snd_text\n", "snd_text.wav", "hello, I am not audio", "snd_text.wav"},
        {"bad name", "../escape\n", "", "", "line 1"},
        {"listed twice", "short\nshort\n", "short.wav", "", "listed twice"},
        {"damaged music", "mus_bad\n", "mus_bad.ogg", "OggS and then nothing sensible", "mus_bad.ogg"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts from an empty directory, so no earlier list or sound can change which
        // error comes up; copy_file would also fail on a file left behind.
        std::filesystem::remove_all(bad / "sounds");
        std::filesystem::create_directories(bad / "sounds");
        if (!c.list.empty()) writeFile(bad / "sounds/sounds.txt", c.list);
        if (!c.wavName.empty()) {
            if (c.wavBytes.empty())
                std::filesystem::copy_file(dir_ / "sounds/short.wav", bad / "sounds" / c.wavName);
            else
                writeFile(bad / "sounds" / c.wavName, c.wavBytes);
        }
        EXPECT_FALSE(rt::audio_load_sounds(bad.string(), error)) << c.what;
        EXPECT_NE(error.find(c.mustName), std::string::npos) << c.what << ": " << error;
        // Looking up the old id also catches a half-installed new list, which would give -1 or
        // another number here.
        EXPECT_EQ(rt::sound_find("long"), longSnd) << c.what;  // the old set is still there
    }
    // Music cut short (a copy that stopped, a full disk) would play as a shorter
    // track: refused at start-up, as damage is.
    std::filesystem::remove_all(bad / "sounds");
    std::filesystem::create_directories(bad / "sounds");
    writeFile(bad / "sounds/sounds.txt", "mus_cut\n");
    ASSERT_TRUE(audio_test::makeOgg(bad / "sounds/mus_cut.ogg", 1.0, 440, 0.5f, -0.5f));
    const auto size = std::filesystem::file_size(bad / "sounds/mus_cut.ogg");
    rt::OggInfo info;
    // The whole track must pass first, so that the refusals below can only come from the cut.
    ASSERT_TRUE(rt::OggStream::probe((bad / "sounds/mus_cut.ogg").string(), info, error)) << error;
    // Both lengths are taken from the original size, longest first, so each resize shortens the
    // file: 9000 bytes would become 8999, then 6000. Growing it again would pad it with zeros
    // instead.
    for (std::uintmax_t cut : {std::uintmax_t(1), size / 3}) {
        std::filesystem::resize_file(bad / "sounds/mus_cut.ogg", size - cut);
        EXPECT_FALSE(rt::audio_load_sounds(bad.string(), error)) << cut;
        EXPECT_NE(error.find("mus_cut.ogg: cut off"), std::string::npos) << error;
    }
    int id = rt::audio_play_sound(longSnd, 0, false);
    steps(1);
    EXPECT_TRUE(rt::audio_is_playing(id));
    std::filesystem::remove_all(bad);
}

TEST_F(AudioTest, AListWithAByteOrderMarkIsRead) {
    // If the mark or a carriage return stayed in a name, no such file would be found and the load
    // would fail.
    writeFile(dir_ / "sounds/sounds.txt", "\xEF\xBB\xBFshort\r\nloud\r\n");
    std::string error;
    ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
    EXPECT_EQ(rt::sound_find("short"), 0);
}

TEST_F(AudioTest, LoadingReplacesTheSetAndStopsWhatPlayed) {
    // The sound lasts 2 s, so after a single step only the reload can have stopped it.
    int id = rt::audio_play_sound(longSnd, 0, true);
    steps(1);
    // The comment line takes no id and the padding is trimmed: loud becomes 0 and short 1.
    writeFile(dir_ / "sounds/sounds.txt", "# only two now\nloud\n  short  \n");
    std::string error;
    ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
    EXPECT_EQ(rt::sound_count(), 2);
    EXPECT_EQ(rt::sound_find("loud"), 0);
    EXPECT_EQ(rt::sound_find("short"), 1);
    EXPECT_EQ(rt::sound_find("long"), -1);
    EXPECT_EQ(rt::sound_name(1), "short");
    EXPECT_FALSE(rt::audio_is_playing(id));
    // The last block still holds what was mixed before the reload, so a new one is needed before
    // listening for silence.
    steps(1);
    EXPECT_EQ(lastLeft(), 0.0f);
}

namespace {
// A whole streamed track, decoded as the mixer would hear it.
bool decodeOgg(const std::string& path, rt::WavData& out, std::string& error) {
    rt::OggStream s;
    if (!s.open(path, error)) return false;
    out.channels = 2;
    out.sampleRate = rt::kAudioSampleRate;
    out.samples.clear();
    const float *l = nullptr, *r = nullptr;
    // take points l and r at the next decoded frames, at most 4096, and returns how many; 0 ends
    // the track. The two channels are interleaved as WavData expects.
    while (int n = s.take(l, r, 4096))
        for (int i = 0; i < n; ++i) {
            out.samples.push_back(l[i]);
            out.samples.push_back(r[i]);
        }
    return true;
}

double rmsDb(const rt::WavData& w, std::size_t fromFrame) {
    double sum = 0;
    std::size_t from = fromFrame * std::size_t(w.channels);
    for (std::size_t i = from; i < w.samples.size(); ++i)
        sum += double(w.samples[i]) * w.samples[i];
    return 10 * std::log10(std::max(sum / double(std::max<std::size_t>(1, w.samples.size() - from)),
                                    1e-20));
}
}  // namespace

// The game's own sound set, as the build made it: effects held as PCM, music
// streamed, each track longer than the 180 s phase it plays in (so no day or
// night falls silent) and ending as music ends, not cut off.
TEST(GameSounds, EveryListedSoundLoadsAndSitsAtASaneLevel) {
    const std::filesystem::path dir = std::filesystem::path(NA_TEST_ASSET_DIR) / "sounds";
    std::ifstream list(dir / "sounds.txt");
    ASSERT_TRUE(list) << (dir / "sounds.txt");
    std::set<std::string> names;
    // Lines are taken as they stand, with no trimming or comment handling, so the game's list must
    // hold bare names for the files and the count below to match.
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) names.insert(line);
    const char* required[] = {
        "snd_gunshot",       "snd_shotgun",     "snd_doublebarrel", "snd_pitchfork",
        "snd_axe",           "snd_chainsaw",    "snd_enemy_hit1",   "snd_enemy_hit2",
        "snd_enemy_hit3",    "snd_enemy_hit4",  "snd_enemy_hit5",   "snd_enemy_hit6",
        "snd_enemy_death",   "snd_player_hurt", "snd_plant",        "snd_sale",
        "snd_click",         "snd_page",        "snd_enemy_gun",    "snd_hulk_gun",
        "snd_enemy_shotgun", "mus_day1",        "mus_day2",         "mus_day3",
        "mus_night1",        "mus_night2",      "mus_night3",
    };
    for (const char* r : required) EXPECT_TRUE(names.count(r)) << r << " is missing";

    for (const std::string& name : names) {
        rt::WavData w;
        std::string error;
        const bool music = name.starts_with("mus_");
        if (music)
            ASSERT_TRUE(decodeOgg((dir / (name + ".ogg")).string(), w, error)) << error;
        else
            ASSERT_TRUE(rt::wav_read((dir / (name + ".wav")).string(), w, error)) << error;
        double peak = 0;
        for (float s : w.samples) peak = std::max(peak, double(std::fabs(s)));
        double seconds = double(w.frames()) / w.sampleRate;
        // A silent file gives minus infinity, which passes the clipping limit but fails the
        // quietness limit for effects and the RMS range for music.
        double peakDb = 20 * std::log10(peak);
        if (music) {
            EXPECT_GE(seconds, 185.0) << name << ": shorter than its phase";
            EXPECT_LT(seconds, 300.0) << name;
            EXPECT_NEAR(rmsDb(w, 0), -20.0, 3.0) << name;
            EXPECT_LT(peakDb, -1.0) << name << " clips";
            // Only the last quarter second is measured; it must lie 30 dB below the -20 dB aimed
            // at for the whole track.
            EXPECT_LT(rmsDb(w, w.frames() - w.sampleRate / 4), -50.0)
                << name << " is cut off instead of ending";
        } else {
            EXPECT_LT(peakDb, -1.0) << name << " clips";
            EXPECT_LT(seconds, 1.2) << name;
            EXPECT_GT(peakDb, -12.0) << name << " is too quiet";
        }
    }

    rt::audio_shutdown();
    rt::audio_init_headless();
    std::string error;
    // The loader takes the directory above "sounds", unlike dir, and must accept the set as a
    // whole, not just file by file.
    ASSERT_TRUE(rt::audio_load_sounds(NA_TEST_ASSET_DIR, error)) << error;
    EXPECT_EQ(rt::sound_count(), int(names.size()));
    for (const char* r : required) EXPECT_GE(rt::sound_find(r), 0) << r;
    rt::audio_shutdown();
}

TEST_F(AudioTest, DeviceModePlaysOnTheAudioThread) {
    // SetUp left the headless mixer running, so it is closed before the device is opened, and the
    // sounds are loaded again for the new mode.
    rt::audio_shutdown();
    std::string error;
    if (!rt::audio_init_device()) GTEST_SKIP() << "no audio device here";
    ASSERT_TRUE(rt::audio_load_sounds(dir_.string(), error)) << error;
    int id = rt::audio_play_sound(rt::sound_find("short"), 0, false);
    rt::audio_sound_gain(id, 0.4, 0);
    EXPECT_TRUE(rt::audio_is_playing(id));
    EXPECT_NEAR(rt::audio_sound_get_gain(id), 0.4, 1e-6);
    // The device thread, not audio_step, must end it: wait a bounded while.
    for (int i = 0; i < 500 && rt::audio_is_playing(id); ++i) {
        // 500 rounds of at least 10 ms allow 5 s or more for a 0.1 s sound, so a stalled device
        // fails the test instead of hanging it.
        rt::audio_step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(rt::audio_is_playing(id));
    rt::audio_shutdown();
}
