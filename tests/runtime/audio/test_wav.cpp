/*
 * Checks WAV parsing on files assembled in memory, then writing, reading and resampling through a
 * temporary folder. wavBytes lays out a RIFF header, format chunk and data chunk; the first two
 * tests pass the result to rt::wav_parse and expect either channel counts and samples or a refusal
 * that names the cause. In the last test each step works on what the one before produced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "runtime/wav.h"

namespace {

// A WAV file built by hand, so every encoding is checked against the bytes.
std::vector<std::uint8_t> wavBytes(int tag, int channels, int rate, int bits,
                                   const std::vector<std::uint8_t>& data, bool extensible = false) {
    std::vector<std::uint8_t> v;
    auto put32 = [&v](std::uint32_t x) {
        // Low byte first, as RIFF stores its numbers: 44100, which is 0xAC44, goes out as 44 AC 00
        // 00.
        for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
    };
    auto put16 = [&v](std::uint16_t x) {
        v.push_back(std::uint8_t(x));
        v.push_back(std::uint8_t(x >> 8));
    };
    std::uint32_t fmtSize = extensible ? 40 : 16;
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts all that follows it. Four data bytes in the plain form give 4 + 8 + 16
    // + 8 + 4 = 40, in a file of 48 bytes.
    put32(4 + 8 + fmtSize + 8 + std::uint32_t(data.size()));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(fmtSize);
    // The extensible form holds 0xFFFE here and the real tag further on, so a parser must look
    // there to tell float from PCM.
    put16(std::uint16_t(extensible ? 0xFFFE : tag));
    put16(std::uint16_t(channels));
    put32(std::uint32_t(rate));
    put32(std::uint32_t(rate * channels * bits / 8));
    put16(std::uint16_t(channels * bits / 8));
    put16(std::uint16_t(bits));
    if (extensible) {
        // 22 bytes follow this field: valid bits (2), channel mask (4) and a 16-byte subformat
        // that starts with the tag. With the field itself they bring the chunk from 16 to 40.
        put16(22);
        put16(std::uint16_t(bits));
        put32(3);
        put16(std::uint16_t(tag));
        for (int i = 0; i < 14; ++i) v.push_back(0);
    }
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(std::uint32_t(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

std::vector<std::uint8_t> floatBytes(std::initializer_list<float> xs) {
    std::vector<std::uint8_t> out;
    for (float f : xs) {
        std::uint8_t b[4];
        // Copies the host's own bytes, which match the file's order on a little-endian machine.
        std::memcpy(b, &f, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

}  // namespace

TEST(Wav, DecodesEveryEncodingWeAccept) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int channels;
        // Integers are scaled by half their range: 0x4000 is 16384, and over 32768 that is 0.5.
        // Eight-bit samples are unsigned around 0x80, so 0xC0 gives (192 - 128) / 128 = 0.5.
        std::vector<float> expect;
    };
    // clang-format off
    const Case cases[] = {
        {"pcm16 mono", wavBytes(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), 1, {0.5f, -0.5f}},
        {"pcm16 stereo", wavBytes(1, 2, 48000, 16, {0x00, 0x20, 0x00, 0xE0}), 2, {0.25f, -0.25f}},
        {"pcm8", wavBytes(1, 1, 8000, 8, {0x80, 0xC0, 0x40}), 1, {0.0f, 0.5f, -0.5f}},
        {"pcm24", wavBytes(1, 1, 44100, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), 1, {0.5f, -0.5f}},
        {"pcm32", wavBytes(1, 1, 44100, 32, {0, 0, 0, 0x40}), 1, {0.5f}},
        {"float32", wavBytes(3, 2, 44100, 32, floatBytes({0.75f, -0.125f})), 2, {0.75f, -0.125f}},
        {"extensible float32", wavBytes(3, 1, 96000, 32, floatBytes({0.3f}), true), 1, {0.3f}},
        {"extensible pcm16", wavBytes(1, 1, 44100, 16, {0x00, 0x40}, true), 1, {0.5f}},
        {"float32 NaN becomes silence", wavBytes(3, 1, 44100, 32, floatBytes({std::nanf("")})), 1, {0.0f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        rt::WavData w;
        std::string error;
        ASSERT_TRUE(rt::wav_parse(c.file.data(), c.file.size(), w, error))
            << c.what << ": " << error;
        EXPECT_EQ(w.channels, c.channels) << c.what;
        ASSERT_EQ(w.samples.size(), c.expect.size()) << c.what;
        for (std::size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_NEAR(w.samples[i], c.expect[i], 1e-6) << c.what;
    }
}

TEST(Wav, DamagedFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> good = wavBytes(1, 1, 44100, 16, {0, 0x40, 0, 0x40});
    // Leaves 1 of the 4 data bytes while the chunk header still claims 4.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<std::uint8_t> notRiff = good;
    notRiff[0] = 'X';
    // 12 bytes of RIFF header and 24 of format chunk: the file ends where the data chunk would
    // begin.
    std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"not riff", notRiff, "not a RIFF/WAVE"},
        {"truncated data", truncated, "truncated"},
        {"no data chunk", noData, "no data"},
        {"three channels", wavBytes(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0}), "channel"},
        {"12-bit", wavBytes(1, 1, 44100, 12, {0, 0}), "sample size"},
        {"mp3 inside", wavBytes(0x55, 1, 44100, 16, {0, 0}), "encoding"},
        {"zero rate", wavBytes(1, 1, 0, 16, {0, 0}), "sample rate"},
        {"empty data", wavBytes(1, 1, 44100, 16, {}), "no samples"},
    };
    for (const auto& c : cases) {
        rt::WavData w;
        std::string error;
        EXPECT_FALSE(rt::wav_parse(c.file.data(), c.file.size(), w, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Wav, WriteThenReadRoundTripsAndResamplingKeepsTheDuration) {
    auto dir = audio_test::makeTempDir("wav");
    // Half a second is 24000 stereo frames, interleaved: even indexes hold 0.5, odd ones -0.25.
    rt::WavData w = audio_test::constant(2, 48000, 0.5, 0.5f, -0.25f);
    w.samples[0] = 2.0f;  // out of range: clamped, not wrapped
    std::string error;
    std::string path = (dir / "x.wav").string();
    ASSERT_TRUE(rt::wav_write(path, w, error)) << error;
    rt::WavData r;
    ASSERT_TRUE(rt::wav_read(path, r, error)) << error;
    EXPECT_EQ(r.sampleRate, 48000);
    EXPECT_EQ(r.channels, 2);
    ASSERT_EQ(r.samples.size(), w.samples.size());
    EXPECT_NEAR(r.samples[0], 1.0f, 1e-4);
    EXPECT_NEAR(r.samples[3], -0.25f, 1e-4);
    // Works in place: 24000 * 44100 / 48000 = 22050 frames. Index 1001 is odd, so it is still the
    // right channel.
    rt::wav_resample(r, 44100);
    EXPECT_EQ(r.frames(), 22050u);
    EXPECT_NEAR(r.samples[1001], -0.25f, 1e-4);
    EXPECT_FALSE(rt::wav_read((dir / "missing.wav").string(), r, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}
