// na_synth SOURCE OUTPUT.wav|OUTPUT.ogg   renders a .sfx (mono) or .mus (stereo)
//   source, or converts a .wav recording; .ogg output is Ogg Vorbis at 44.1 kHz
// na_synth --index OUTPUT NAME...   writes the sorted list of sound names
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/wav.h"
#include "synth.h"

namespace {

// Command line front end with three modes: writing a name index, printing the level of each
// instrument in a song, and turning one source into a sound file. The last gathers its audio in
// one WavData, whether rendered or read from a recording, encodes it to bytes in memory and hands
// them to writeAtomically. Errors found before that point therefore leave an earlier output as it
// was. Exit codes are 0 for success, 1 for a failure and 2 for wrong usage.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Writes beside the target and renames, so a failed run never leaves a half file.
bool writeAtomically(const std::string& path, const std::string& bytes) {
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered bytes are in the file
        // and no handle is still open on it.
        std::ofstream out(std::filesystem::path(tmp), std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    // The error_code form reports failure through the return value instead of throwing, and an
    // existing target is replaced.
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// Triangular dither before the 16-bit rounding keeps quiet tails smooth.
void dither(std::vector<float>& x) {
    // A fixed nonzero start gives the same bytes on every run; xorshift would stay at 0 forever if
    // it began there.
    std::uint32_t s = 0x12345678u;
    auto next = [&s]() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return double(s) / 4294967296.0;
    };
    // The difference of two uniform values is triangular, and reaches just under one 16-bit step
    // (1/32768) either way.
    for (float& v : x) v = float(v + (next() - next()) / 32768.0);
}

void report(const std::string& name, const rt::WavData& w) {
    double peak = 0, sum = 0;
    for (float s : w.samples) {
        peak = std::max(peak, double(std::fabs(s)));
        sum += double(s) * s;
    }
    // The lower limit of 1 avoids 0/0 on empty input. In the output, the floor of 1e-9 prints
    // silence as -180 dBFS instead of minus infinity.
    double rms = std::sqrt(sum / double(std::max<std::size_t>(1, w.samples.size())));
    std::printf("%s: %.2f s, peak %.1f dBFS, rms %.1f dBFS\n", name.c_str(),
                double(w.frames()) / w.sampleRate, 20 * std::log10(std::max(peak, 1e-9)),
                20 * std::log10(std::max(rms, 1e-9)));
}

int usage() {
    std::fprintf(
        stderr,
        "usage: na_synth [--quiet] SOURCE.sfx|SOURCE.mus|SOURCE.wav OUTPUT.wav|OUTPUT.ogg\n"
        "       na_synth --index OUTPUT NAME...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 1 && args[0] == "--index") {
        // An output with no names after it is accepted and gives an empty list.
        if (args.size() < 2) return usage();
        std::vector<std::string> names(args.begin() + 2, args.end());
        std::sort(names.begin(), names.end());
        // unique() drops only neighbouring duplicates, so the sort has to come first. Sorting also
        // makes the file independent of the order of the arguments.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::string text;
        for (const std::string& n : names) text += n + "\n";
        std::string old;
        if (readFile(args[1], old) && old == text) return 0;  // unchanged: keep the time stamp
        if (!writeAtomically(args[1], text)) {
            std::fprintf(stderr, "%s: cannot write\n", args[1].c_str());
            return 1;
        }
        return 0;
    }
    // Has to be tested before the general form, which also takes two arguments and would read
    // "--stems" as the source.
    if (args.size() == 2 && args[0] == "--stems") {
        // Level of each instrument alone, before the master level: for balancing a song.
        std::string text;
        if (!readFile(args[1], text)) return usage();
        try {
            synth::Song song = synth::parseSong(text, args[1]);
            for (const auto& [name, in] : song.instruments) {
                // Renders the whole song once per instrument, so the time taken grows with their
                // number.
                synth::Stereo s = synth::renderSong(song, name);
                double sum = 0, peak = 0;
                for (std::size_t i = 0; i < s.left.size(); ++i) {
                    sum += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
                    peak = std::max(
                        {peak, double(std::fabs(s.left[i])), double(std::fabs(s.right[i]))});
                }
                // Both channels went into the sum, hence twice the frame count.
                double rms = std::sqrt(sum / double(std::max<std::size_t>(1, 2 * s.left.size())));
                std::printf("%-12s rms %6.1f dB  peak %6.1f dB\n", name.c_str(),
                            20 * std::log10(std::max(rms, 1e-9)),
                            20 * std::log10(std::max(peak, 1e-9)));
            }
        } catch (const synth::SourceError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    bool quiet = false;
    // Recognised only as the first argument; removing it leaves SOURCE and OUTPUT at 0 and 1 for
    // the checks below.
    if (!args.empty() && args[0] == "--quiet") {
        quiet = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) return usage();
    const std::string& src = args[0];
    const std::string& dst = args[1];
    const std::string ext = std::filesystem::path(src).extension().string();
    const std::string outExt = std::filesystem::path(dst).extension().string();
    // Checked before any rendering, so a mistyped name fails at once. The comparison is
    // case-sensitive: ".WAV" is refused.
    if (outExt != ".wav" && outExt != ".ogg") {
        std::fprintf(stderr, "%s: outputs end in .wav or .ogg\n", dst.c_str());
        return 1;
    }
    rt::WavData wav;
    wav.sampleRate = synth::kRate;
    if (ext == ".wav") {
        // A recording that replaces a generated sound.
        std::string error;
        if (!rt::wav_read(src, wav, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Brings a recording to the rate that rendered sounds already have, so all outputs share
        // one rate.
        rt::wav_resample(wav, synth::kRate);
    } else {
        std::string text;
        if (!readFile(src, text)) {
            std::fprintf(stderr, "%s: cannot open\n", src.c_str());
            return 1;
        }
        try {
            std::string label = std::filesystem::path(src).filename().string();
            if (ext == ".sfx") {
                wav.channels = 1;
                wav.samples = synth::renderEffect(synth::parseEffect(text, label));
            } else if (ext == ".mus") {
                synth::Stereo s = synth::renderSong(synth::parseSong(text, label));
                wav.channels = 2;
                // Samples are interleaved, left first: frame 3 sits at 6 and 7. The right channel
                // must be as long as the left.
                wav.samples.resize(2 * s.left.size());
                for (std::size_t i = 0; i < s.left.size(); ++i) {
                    wav.samples[2 * i] = s.left[i];
                    wav.samples[2 * i + 1] = s.right[i];
                }
            } else {
                std::fprintf(stderr, "%s: sources end in .sfx, .mus or .wav\n", src.c_str());
                return 1;
            }
        } catch (const synth::SourceError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    // Caught here to give a clear message; encodeOgg also refuses empty input, but would only lead
    // to "cannot encode".
    if (wav.samples.empty()) {
        std::fprintf(stderr, "%s: renders to nothing\n", src.c_str());
        return 1;
    }
    std::string bytes;
    if (outExt == ".ogg") {
        // Quality 0.3 (about 110 kbit/s): transparent for these tracks at a
        // tenth of the PCM size.
        if (!synth::encodeOgg(wav, 0.3f, bytes)) {
            std::fprintf(stderr, "%s: cannot encode\n", dst.c_str());
            return 1;
        }
    } else {
        // Only the 16-bit path needs dither, since Vorbis is fed floats. It changes the samples in
        // place, so report() measures them with the dither included.
        dither(wav.samples);
        std::vector<std::uint8_t> pcm = rt::wav_encode16(wav);
        bytes.assign(pcm.begin(), pcm.end());
    }
    if (!writeAtomically(dst, bytes)) {
        std::fprintf(stderr, "%s: cannot write\n", dst.c_str());
        return 1;
    }
    // Comes after the write, so a printed level line means that the output is in place.
    if (!quiet) report(std::filesystem::path(dst).stem().string(), wav);
    return 0;
}
