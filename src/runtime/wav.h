#pragma once
// WAV files in and out, without any library: the runtime loads them and the
// synthesiser writes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

struct WavData {
    int sampleRate = 44100;
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, nominally in [-1, 1]

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// 16-bit interleaved PCM, the mixer's own format for sounds held in memory.
struct Pcm16 {
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Reads PCM (8, 16, 24, 32 bit) or IEEE float (32, 64 bit) WAV, mono or
// stereo, plain or WAVE_FORMAT_EXTENSIBLE. Errors say what is wrong, without
// the file name; wav_read prefixes the path.
bool wav_parse(const std::uint8_t* bytes, std::size_t size, WavData& out, std::string& error);
bool wav_read(const std::string& path, WavData& out, std::string& error);
// The same files decoded straight to 16-bit PCM at rate: 16-bit files at that
// rate are copied as they are, others are converted (and resampled) on the way.
bool wav_parse_pcm16(const std::uint8_t* bytes, std::size_t size, int rate, Pcm16& out,
                     std::string& error);
bool wav_load_pcm16(const std::string& path, int rate, Pcm16& out, std::string& error);

// Writes 16-bit PCM, clamping to [-1, 1]. Errors name the file.
bool wav_write(const std::string& path, const WavData& in, std::string& error);
std::vector<std::uint8_t> wav_encode16(const WavData& in);

// Linear-interpolation resampling to a new rate (no-op when equal).
void wav_resample(WavData& data, int newRate);

}  // namespace rt
