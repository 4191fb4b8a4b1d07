/*
 * Turns WAV bytes into float or 16-bit samples, changes their rate, and writes 16-bit files. Both
 * parse functions first go through parseLayout, which checks the chunks and the format; the sample
 * decoding after it makes no checks of its own and relies on those. The Layout passed between them
 * points into the caller's bytes and owns nothing, so the bytes must stay alive until decoding
 * ends. The functions that take a path read the file into a string, parse it and put the path
 * before a parse error.
 */
#include "runtime/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/files.h"
#include "runtime/paths.h"

namespace rt {
namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters. The
// caller must have checked that four bytes are there.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
// Copies exactly four characters and no terminator, which is why "fmt " carries its trailing
// space.
void putTag(std::vector<std::uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(tag[i]));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}

struct Format {
    int tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Expects a Format that parseFmt has accepted. Integers are divided by 2^(bits - 1), so 16-bit
// -32768 becomes -1.0 and 32767 about 0.99997. Finite float samples are not clamped and may lie
// outside [-1, 1].
float decodeSample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            std::uint32_t u = le32(p);
            std::memcpy(&v, &u, 4);
            return std::isfinite(v) ? v : 0.0f;  // a NaN would poison the whole mix
        }
        // parseFmt admits float only at 32 or 64 bits, so this is the 64-bit case.
        std::uint64_t u = std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &u, 8);
        return std::isfinite(v) ? float(v) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return float(std::int16_t(le16(p))) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word so that the shift back down carries the
            // sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24) >>
                             8;
            return float(v) / 8388608.0f;
        }
        // Only 32 bits is left here.
        default:
            return float(double(std::int32_t(le32(p))) / 2147483648.0);
    }
}

bool parseFmt(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "fmt chunk too short";
        return false;
    }
    f.tag = le16(p);
    f.channels = le16(p + 2);
    f.rate = le32(p + 4);
    f.blockAlign = le16(p + 12);
    f.bits = le16(p + 14);
    // The sub-format GUID fills bytes 24 to 39, hence the minimum of 40.
    if (f.tag == kFormatExtensible) {
        if (size < 40) {
            error = "extensible fmt chunk too short";
            return false;
        }
        // The sub-format GUID starts with the plain format code.
        f.tag = le16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "unsupported encoding " + std::to_string(f.tag) + " (only PCM and float)";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = "unsupported channel count " + std::to_string(f.channels) + " (mono or stereo)";
        return false;
    }
    bool bitsOk = f.tag == kFormatPcm
                      ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                      : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
        return false;
    }
    if (f.rate < 1000 || f.rate > 768000) {
        error = "implausible sample rate " + std::to_string(f.rate);
        return false;
    }
    // Guarantees packed samples and a block size above zero: 16-bit stereo must give 2 * 16 / 8 =
    // 4. parseLayout divides by this value, and the decoders step by bits / 8 without looking for
    // gaps.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "block size " + std::to_string(f.blockAlign) + " does not fit the format";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Where the samples of a WAV file are, once its chunks have been checked.
struct Layout {
    Format fmt;
    const std::uint8_t* data = nullptr;
    std::size_t frames = 0;
};

// The fmt and data chunks may come in either order, because frames are counted only after the
// loop. The first data chunk is used, and out stays untouched until both have been found.
bool parseLayout(const std::uint8_t* bytes, std::size_t size, Layout& out, std::string& error) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    Format fmt;
    bool haveFmt = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Needing a whole 8-byte chunk header keeps size - body from wrapping below zero. A shorter
    // tail is ignored.
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = bytes + pos;
        std::uint32_t chunkSize = le32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t left = size - body;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (chunkSize > left) {
            // Streaming writers leave the size at its maximum: the data runs to the end.
            if (isData && chunkSize == 0xFFFFFFFFu) {
                chunkSize = std::uint32_t(std::min<std::size_t>(left, 0xFFFFFFFEu));
            } else if (isData || !haveFmt || !data) {
                error = std::string("chunk '") +
                        std::string(reinterpret_cast<const char*>(chunk), 4) +
                        "' runs past the end of the file (truncated)";
                return false;
            } else {
                break;  // junk after the audio we need
            }
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!parseFmt(bytes + body, chunkSize, fmt, error)) return false;
            haveFmt = true;
        } else if (isData && !data) {
            data = bytes + body;
            dataSize = chunkSize;
        }
        // A chunk of 5 bytes advances by 6. If the final pad byte is absent, pos lands one past
        // size and the loop simply ends.
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    out.fmt = fmt;
    out.data = data;
    // The division drops an incomplete last frame: 10 bytes in blocks of 4 give 2 frames.
    out.frames = dataSize / std::size_t(fmt.blockAlign);
    if (out.frames == 0) {
        error = "no samples";
        return false;
    }
    return true;
}

void decodeAll(const Layout& l, WavData& out) {
    out.sampleRate = int(l.fmt.rate);
    out.channels = l.fmt.channels;
    out.samples.resize(l.frames * std::size_t(l.fmt.channels));
    std::size_t bytesPerSample = std::size_t(l.fmt.bits / 8);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = decodeSample(l.data + i * bytesPerSample, l.fmt);
}

std::int16_t toPcm16(float x) {
    return std::int16_t(std::clamp(std::lrint(x * 32768.0f), -32768L, 32767L));
}

}  // namespace

bool wav_parse(const std::uint8_t* bytes, std::size_t size, WavData& out, std::string& error) {
    Layout l;
    if (!parseLayout(bytes, size, l, error)) return false;
    decodeAll(l, out);
    return true;
}

bool wav_parse_pcm16(const std::uint8_t* bytes, std::size_t size, int rate, Pcm16& out,
                     std::string& error) {
    Layout l;
    if (!parseLayout(bytes, size, l, error)) return false;
    const std::size_t n = l.frames * std::size_t(l.fmt.channels);
    out.channels = l.fmt.channels;
    if (int(l.fmt.rate) == rate) {
        out.samples.resize(n);
        // Skips the detour through float, as the stored values are already in the wanted form.
        if (l.fmt.tag == kFormatPcm && l.fmt.bits == 16) {
            for (std::size_t i = 0; i < n; ++i) out.samples[i] = std::int16_t(le16(l.data + 2 * i));
        } else {
            std::size_t bytesPerSample = std::size_t(l.fmt.bits / 8);
            for (std::size_t i = 0; i < n; ++i)
                out.samples[i] = toPcm16(decodeSample(l.data + i * bytesPerSample, l.fmt));
        }
        return true;
    }
    // Resampling is done in float, so values are rounded to 16 bits once, at the end.
    WavData w;
    decodeAll(l, w);
    wav_resample(w, rate);
    out.samples.resize(w.samples.size());
    for (std::size_t i = 0; i < w.samples.size(); ++i) out.samples[i] = toPcm16(w.samples[i]);
    return true;
}

namespace {
const std::uint8_t* bytesOf(const std::string& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}
}  // namespace

bool wav_read(const std::string& path, WavData& out, std::string& error) {
    std::string bytes;
    if (!file_read(path, kMaxSoundBytes, bytes, error)) return false;
    std::string why;
    if (!wav_parse(bytesOf(bytes), bytes.size(), out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

bool wav_load_pcm16(const std::string& path, int rate, Pcm16& out, std::string& error) {
    std::string bytes;
    if (!file_read(path, kMaxSoundBytes, bytes, error)) return false;
    // Kept apart from error so that the path can be put before it.
    std::string why;
    if (!wav_parse_pcm16(bytesOf(bytes), bytes.size(), rate, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

std::vector<std::uint8_t> wav_encode16(const WavData& in) {
    std::vector<std::uint8_t> v;
    // Two bytes a sample make this even, so the data chunk needs no pad byte.
    std::uint32_t dataBytes = std::uint32_t(in.samples.size() * 2);
    v.reserve(44 + dataBytes);
    putTag(v, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    put32(v, 36 + dataBytes);
    putTag(v, "WAVE");
    putTag(v, "fmt ");
    put32(v, 16);
    put16(v, kFormatPcm);
    put16(v, std::uint16_t(in.channels));
    put32(v, std::uint32_t(in.sampleRate));
    put32(v, std::uint32_t(in.sampleRate * in.channels * 2));
    put16(v, std::uint16_t(in.channels * 2));
    put16(v, 16);
    putTag(v, "data");
    put32(v, dataBytes);
    for (float s : in.samples) {
        // NaN would pass through std::clamp unchanged, so values that are not finite become
        // silence first.
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 maps -1.0 and 1.0 to -32767 and 32767, so no clamp is needed after
        // rounding. toPcm16 scales by 32768 instead, so the two can differ by one step.
        put16(v, std::uint16_t(std::int16_t(std::lrint(c * 32767.0f))));
    }
    return v;
}

bool wav_write(const std::string& path, const WavData& in, std::string& error) {
    // wav_encode16 does not check its input, so the format is checked before the call.
    if (in.channels < 1 || in.channels > 2 || in.sampleRate <= 0) {
        error = path + ": bad format to write";
        return false;
    }
    const std::vector<std::uint8_t> bytes = wav_encode16(in);
    return file_write(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

void wav_resample(WavData& data, int newRate) {
    if (newRate <= 0 || data.sampleRate == newRate || data.channels < 1) return;
    std::size_t inFrames = data.frames();
    // Must come before the loop, where inFrames - 1 would wrap around for an empty sound.
    if (inFrames == 0) {
        data.sampleRate = newRate;
        return;
    }
    const int ch = data.channels;
    // Input frames per output frame: 44100 to 22050 gives 2, so 100 frames become 50. At least one
    // frame is kept, however short the sound.
    double ratio = double(data.sampleRate) / double(newRate);
    std::size_t outFrames =
        std::max<std::size_t>(1, std::size_t(std::llround(double(inFrames) / ratio)));
    std::vector<float> out(outFrames * std::size_t(ch));
    for (std::size_t i = 0; i < outFrames; ++i) {
        double src = double(i) * ratio;
        // Both neighbours are held at the last frame. Doubling the rate of 4 frames puts output 7
        // at 3.5, where a and b are both 3 and the last sample repeats.
        std::size_t a = std::min(std::size_t(src), inFrames - 1);
        std::size_t b = std::min(a + 1, inFrames - 1);
        float t = float(src - double(a));
        for (int c = 0; c < ch; ++c) {
            float x0 = data.samples[a * ch + c], x1 = data.samples[b * ch + c];
            out[i * ch + c] = x0 + (x1 - x0) * t;
        }
    }
    // Replaced only after the loop, which still reads the old samples.
    data.samples = std::move(out);
    data.sampleRate = newRate;
}

}  // namespace rt
