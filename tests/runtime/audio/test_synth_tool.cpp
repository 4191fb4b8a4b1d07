// The synthesiser as a composer meets it: a mistake in a source names the
// file and line and writes nothing; a good source renders.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "audio_fixture.h"

namespace {

using audio_test::quoted;
using audio_test::synthTool;

// The status is what std::system returned, whose encoding depends on the platform, so callers only
// compare it with 0. The output holds stdout and stderr together.
struct SynthRun {
    int status;
    std::string output;
};

// Writes the text as a source file, runs the tool on it and waits for it to finish. Each run in
// the same directory overwrites log.txt, but an out.wav from an earlier run stays if the tool
// writes none.
SynthRun runSynth(const std::filesystem::path& dir, const std::string& source,
                  const std::string& text) {
    audio_test::writeFile(dir / source, text);
    std::filesystem::path log = dir / "log.txt";
    std::string cmd = quoted(synthTool());
    cmd.append(" --quiet ")
        .append(quoted(dir / source))
        .append(" ")
        .append(quoted(dir / "out.wav"));
    // The order matters: stdout goes to the log first, then stderr is pointed at the same place.
    // Swapped, error messages would miss the log.
    cmd.append(" > ").append(quoted(log)).append(" 2>&1");
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return {status, s.str()};
}

}  // namespace

TEST(SynthTool, BadSourcesAreRefusedWithFileAndLine) {
    if (!std::filesystem::exists(synthTool())) GTEST_SKIP() << "na_synth not built";
    auto dir = audio_test::makeTempDir("synth");
    const struct {
        const char* file;
        const char* text;
        // A fragment to find anywhere in the output, not the whole message. The misspelt envelope
        // word is on the fourth line of its source, hence "typo.sfx:4:".
        const char* expect;
        // clang-format off
    } cases[] = {
        {"typo.sfx", "voice a\nwave sine\nfreq 440\nenv atack 1ms\n", "typo.sfx:4:"},
        {"noise.sfx", "voice a\nwave sine\nfreq loud\n", "noise.sfx:3: 'loud' is not a number"},
        {"nofreq.sfx", "voice a\nwave square\n", "needs a freq"},
        {"ramp.sfx", "voice a\nwave sine\nfreq 440 -> 220 over 1\n", "ramp.sfx:3:"},
        {"song.mus", "instrument x\nwave sine\nend\nsection a nothere\nsong a\n", "no phrase 'nothere'"},
        {"open.mus", "instrument x\nwave sine\n", "missing its 'end'"},
        {"chords.mus", "instrument x\nwave sine\nend\nphrase p x\n^0 ^1\nend\nsection a p\nsong a\n", "no chords="},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string expect = c.expect;
        // Clears any earlier result, so that a file found after the run can only come from this
        // case.
        std::filesystem::remove(dir / "out.wav");
        SynthRun r = runSynth(dir, c.file, c.text);
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
        EXPECT_NE(r.status, 0) << c.file;
        EXPECT_NE(r.output.find(expect), std::string::npos) << c.file << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.wav")) << c.file;
    }
    std::filesystem::remove_all(dir);
}

TEST(SynthTool, ASmallSongAndEffectRenderToPlayableWavs) {
    if (!std::filesystem::exists(synthTool())) GTEST_SKIP() << "na_synth not built";
    auto dir = audio_test::makeTempDir("synth_ok");
    SynthRun fx = runSynth(dir, "blip.sfx",
                           "peak -6db\nvoice a\nwave square\nfreq 880 -> 440 in 50ms\n"
                           "env attack 1ms decay 80ms sustain 0 release 20ms\n");
    ASSERT_EQ(fx.status, 0) << fx.output;
    rt::WavData w;
    std::string error;
    ASSERT_TRUE(rt::wav_read((dir / "out.wav").string(), w, error)) << error;
    EXPECT_EQ(w.channels, 1);
    float peak = 0;
    for (float s : w.samples) peak = std::max(peak, std::fabs(s));
    // -6 dB is a peak of about 0.501, and the tolerance allows roughly 0.490 to 0.513. A silent
    // file gives minus infinity and fails.
    EXPECT_NEAR(20 * std::log10(peak), -6.0, 0.2);

    // Reuses the directory, so this run replaces the effect's out.wav. The status has to be
    // checked before the file is read again.
    SynthRun song = runSynth(
        dir, "tune.mus",
        "tempo 120\nlevel -20db\ntail 0.5\n"
        "instrument lead\nwave triangle\nenv attack 5ms decay 0.1 sustain 0.7 release 0.1\nend\n"
        "progression p C3:maj G3:maj\n"
        "phrase mel lead\nC5 . E5 . G5 . . . - . . . ^0 . ^2 .\nend\n"
        "section a chords=p mel\nsong a*2\n");
    ASSERT_EQ(song.status, 0) << song.output;
    ASSERT_TRUE(rt::wav_read((dir / "out.wav").string(), w, error)) << error;
    EXPECT_EQ(w.channels, 2);
    // At tempo 120 a beat is 0.5 s and a bar of four is 2 s. The two chords make 4 s, a*2 doubles
    // that to 8 s, and the tail brings it to 8.5 s.
    EXPECT_NEAR(double(w.frames()) / w.sampleRate, 4 * 2.0 + 0.5, 0.01);  // two bars of 2 s, twice
    std::filesystem::remove_all(dir);
}
