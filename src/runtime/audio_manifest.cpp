// The sound list and the assets it names: effects read into memory as PCM,
// music probed and left on disk to stream.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "runtime/audio_internal.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/strings.h"
#include "runtime/wav.h"

namespace rt {
namespace {
using namespace audio_detail;

// Works from the first to the last non-blank character: " boom \r" gives a = 1, b = 4 and so
// substr(1, 4). The \r matters because getline leaves it on the lines of a CRLF list.
std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The name becomes part of a file path, so with no dots, slashes or spaces it can't lead out of
// the sounds folder.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > 200) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

// Everything is gathered in a local list first; each failure returns before the SetAssets command
// is queued, so the current table, voices and gains are untouched.
bool audio_load_sounds(const std::string& assetDir, std::string& error) {
    namespace fs = std::filesystem;
    fs::path dir = path_from_utf8(assetDir) / "sounds";
    fs::path listPath = dir / "sounds.txt";
    std::string listText;
    if (!file_read(path_to_utf8(listPath), kMaxManifestBytes, listText, error)) return false;
    std::istringstream list(std::string(without_bom(listText)));
    std::vector<SoundAsset> sounds;
    std::string line;
    int lineNo = 0;
    // Blank and # lines are counted too, so the number in an error matches the line in the file.
    while (std::getline(list, line)) {
        ++lineNo;
        std::string name = trim(line);
        if (name.empty() || name[0] == '#') continue;
        if (!validName(name)) {
            error = path_to_utf8(listPath) + ": line " + std::to_string(lineNo) +
                    ": bad sound name " + printable(name);
            return false;
        }
        if (std::any_of(sounds.begin(), sounds.end(),
                        [&](const SoundAsset& s) { return s.name == name; })) {
            error = path_to_utf8(listPath) + ": line " + std::to_string(lineNo) + ": '" + name +
                    "' listed twice";
            return false;
        }
        SoundAsset a;
        a.name = name;
        std::error_code ec;
        fs::path ogg = dir / (name + ".ogg");
        // The .ogg wins when both files exist. With ec, a file system error reads as "not there"
        // instead of throwing.
        if (fs::exists(ogg, ec)) {
            OggInfo info;
            if (!file_check_input(path_to_utf8(ogg), kMaxMusicBytes, error) ||
                !OggStream::probe(path_to_utf8(ogg), info, error))
                return false;
            // The mixer takes stream frames one for one without resampling; a 48000 Hz file would
            // play at about 0.92 of its speed.
            if (info.sampleRate != kAudioSampleRate) {
                error = path_to_utf8(ogg) + ": sample rate " + std::to_string(info.sampleRate) +
                        " (music streams at " + std::to_string(kAudioSampleRate) + ")";
                return false;
            }
            a.streamPath = path_to_utf8(ogg);
            a.channels = info.channels;
            a.frames = info.frames;
        } else {
            Pcm16 pcm;
            fs::path wav = dir / (name + ".wav");
            if (!fs::exists(wav, ec)) {
                error = path_to_utf8(wav) + ": cannot open (and no " + name + ".ogg beside it)";
                return false;
            }
            if (!wav_load_pcm16(path_to_utf8(wav), kAudioSampleRate, pcm, error)) return false;
            a.channels = pcm.channels;
            // Taken before the samples are moved out of pcm on the next line.
            a.frames = std::int64_t(pcm.frames());
            a.pcm = std::move(pcm.samples);
        }
        sounds.push_back(std::move(a));
    }
    Game& g = audioGame();
    auto table = std::make_shared<AssetTable>(std::move(sounds));
    Command c;
    c.op = Op::SetAssets;
    c.table = table.get();
    std::uint64_t seq = send(c);
    // The mixer reads the old table until it applies this command, so the table is kept with the
    // command's seq rather than freed here.
    if (g.table) g.retired.emplace_back(std::move(g.table), seq);
    g.table = std::move(table);
    // SetAssets ends every voice and tail on the mixer side; the game's slots are emptied to
    // match, as their sound indices belong to the old table.
    g.slots.fill(GameSlot{});
    g.assetSeq.assign(g.table->sounds.size(), 0);
    g.assetPending.assign(g.table->sounds.size(), 1.0f);
    releaseRetired();
    return true;
}

}  // namespace rt
