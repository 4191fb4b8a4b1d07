#include "runtime/audio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

#include "runtime/files.h"
#include "runtime/ogg_stream.h"
#include "runtime/paths.h"
#include "runtime/strings.h"
#include "runtime/wav.h"

// Two sides share this file. The game side (every rt:: call but audio_mix)
// decides voice allocation itself, so audio_play_sound can answer at once, and
// sends commands through a single-producer single-consumer ring. The mixer side
// (audio_mix) applies them and publishes what the game reads back through
// atomics. Neither side ever waits for the other.

namespace rt {
namespace {

constexpr int kBlock = 64;        // frames mixed with one gain ramp; also de-zips gain steps
constexpr int kTails = 16;        // stopped voices fading out instead of clicking
constexpr int kTailFrames = 256;  // about 6 ms
constexpr float kLimitThreshold = 0.95f;
constexpr std::size_t kRingSize = 4096;
constexpr std::size_t kMaxOutbox = 1 << 20;
// Decoders for streamed music: enough for every voice and tail at once, with
// room for streams the mixer has let go and the game has not closed yet.
constexpr int kStreams = 64;

// A gain that moves linearly to its target over a number of frames. Its value
// depends only on the frames left, not on how they were counted off, so
// advancing a whole step at once (nobody listening) lands where mixing it in
// blocks does.
struct Fade {
    double value = 1.0, target = 1.0, step = 0.0;
    std::int64_t left = 0;

    void set(double g, std::int64_t frames) {
        target = g;
        if (frames <= 0) {
            value = g;
            left = 0;
        } else {
            step = (g - value) / double(frames);
            left = frames;
        }
    }
    void advance(std::int64_t n) {
        if (left <= 0) return;
        if (n >= left) {
            value = target;
            left = 0;
        } else {
            left -= n;
            value = target - step * double(left);
        }
    }
};

// Effects are held as PCM; music (an .ogg file) is streamed from streamPath,
// each playing instance with a decoder of its own.
struct SoundAsset {
    std::string name;
    std::vector<std::int16_t> pcm;  // interleaved at kAudioSampleRate
    std::string streamPath;
    int channels = 1;
    std::int64_t frames = 0;

    bool streamed() const { return !streamPath.empty(); }
};

struct AssetTable {
    std::vector<SoundAsset> sounds;
    // Mixer side only, sized here so the audio thread never allocates.
    std::vector<Fade> fades;
    std::vector<float> blockEnd;
    // Published by the mixer, read by the game.
    std::unique_ptr<std::atomic<float>[]> gains;

    explicit AssetTable(std::vector<SoundAsset> s)
        : sounds(std::move(s)),
          fades(sounds.size()),
          blockEnd(sounds.size(), 1.0f),
          gains(new std::atomic<float>[sounds.size() + 1]) {
        for (std::size_t i = 0; i <= sounds.size(); ++i) gains[i].store(1.0f);
    }
};

enum class Op : std::uint8_t {
    Play,
    Stop,
    StopAll,
    InstanceGain,
    AssetGain,
    ResetAssetGains,
    SetAssets
};

struct Command {
    Op op = Op::Stop;
    bool loop = false;
    int slot = 0;
    int instance = 0;
    int sound = -1;
    int stream = -1;  // Play: the decoder opened for it, or -1 to advance without sound
    float gain = 1.0f;
    std::int64_t fadeFrames = 0;
    AssetTable* table = nullptr;
    std::uint64_t seq = 0;
};

// Lock-free ring for one producer (game) and one consumer (mixer).
class CommandRing {
  public:
    // Moves as many queued commands as fit, published together so the mixer
    // never sees half of a step's batch.
    void pushFrom(std::deque<Command>& q) {
        std::size_t t = tail_.load(std::memory_order_relaxed);
        std::size_t room = kRingSize - (t - head_.load(std::memory_order_acquire));
        std::size_t n = std::min(room, q.size());
        for (std::size_t i = 0; i < n; ++i) buf_[(t + i) % kRingSize] = q[i];
        tail_.store(t + n, std::memory_order_release);
        q.erase(q.begin(), q.begin() + std::ptrdiff_t(n));
    }
    bool pop(Command& c) {
        std::size_t h = head_.load(std::memory_order_relaxed);
        if (h == tail_.load(std::memory_order_acquire)) return false;
        c = buf_[h % kRingSize];
        head_.store(h + 1, std::memory_order_release);
        return true;
    }
    void clear() {
        head_.store(0);
        tail_.store(0);
    }

  private:
    std::array<Command, kRingSize> buf_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

// What the mixer publishes about each voice slot.
struct SlotShared {
    // The Play command (by its seq) that last finished in this slot: ids start again
    // with each game, commands never do.
    std::atomic<std::uint64_t> done{0};
    std::atomic<float> gain{1.0f};
    std::atomic<std::int64_t> position{0};
};

struct Voice {
    bool active = false;
    bool loop = false;
    int instance = 0;
    std::uint64_t play = 0;  // the seq of the Play command that started it
    int sound = -1;
    int stream = -1;
    const SoundAsset* asset = nullptr;
    std::int64_t pos = 0;
    Fade gain;
    float applied = 0.0f;  // effective gain at the end of the last block
};

struct Tail {
    bool active = false;
    bool loop = false;
    int stream = -1;
    const SoundAsset* asset = nullptr;
    std::int64_t pos = 0;
    float applied = 0.0f;
    int left = 0;
};

struct Mixer {
    AssetTable* table = nullptr;
    std::array<Voice, kAudioVoices> voices{};
    std::array<Tail, kTails> tails{};
    std::array<float, 2 * kBlock> acc{};
    float limit = 1.0f;
    float release = 0.0f;
};

struct GameSlot {
    int instance = 0;  // 0 = free
    int sound = -1;
    double priority = 0.0;
    bool loop = false;
    std::uint64_t seq = 0;  // last command that set this instance's gain
    float pendingGain = 1.0f;
    std::uint64_t play = 0;  // the command that started it
};

// A decoder is opened by the game, owned by the mixer from its Play command
// on, and handed back (Done) for the game to close: the mixer never opens,
// closes or frees one.
enum StreamState : int { kStreamFree, kStreamLive, kStreamDone };
struct StreamSlot {
    OggStream stream;
    std::atomic<int> state{kStreamFree};
};

struct Shared {
    CommandRing ring;
    std::array<SlotShared, kAudioVoices> slots;
    std::array<StreamSlot, kStreams> streams;
    std::atomic<std::uint64_t> processed{0};
};

struct Game {
    std::shared_ptr<AssetTable> table;
    std::vector<std::pair<std::shared_ptr<AssetTable>, std::uint64_t>> retired;
    std::array<GameSlot, kAudioVoices> slots{};
    std::vector<std::uint64_t> assetSeq;
    std::vector<float> assetPending;
    std::deque<Command> outbox;  // commands not yet handed to the mixer
    int nextInstance = kFirstSoundInstance;
    int nextAside = kFirstAsideInstance;
    std::uint64_t nextSeq = 1;
    bool device = false;
    bool unheard = false;    // a device held while the game runs ahead unheard
    bool mixOutput = false;  // headless: mix into lastBlock, not just advance
    audio_backend::CloseHook closeHook = nullptr;
    std::vector<float> lastBlock;
};

Shared& S() {
    static Shared s;
    return s;
}
Mixer& M() {
    static Mixer m;
    return m;
}
Game& G() {
    static Game g;
    return g;
}

// ---- mixer side -------------------------------------------------------------

OggStream* streamAt(int i) {
    return i >= 0 && i < kStreams ? &S().streams[std::size_t(i)].stream : nullptr;
}

void releaseStream(int& i) {
    if (i >= 0 && i < kStreams)
        S().streams[std::size_t(i)].state.store(kStreamDone, std::memory_order_release);
    i = -1;
}

void moveToTail(Mixer& m, Voice& v) {
    if (!v.active || !v.asset || v.applied <= 0.0f) return;
    Tail* slot = &m.tails[0];
    for (Tail& t : m.tails) {
        if (!t.active) {
            slot = &t;
            break;
        }
        if (t.left < slot->left) slot = &t;  // all busy: cut the one nearest its end
    }
    if (slot->active) releaseStream(slot->stream);
    *slot = Tail{true, v.loop, v.stream, v.asset, v.pos, v.applied, kTailFrames};
    v.stream = -1;
}

void finishVoice(Mixer& m, int s, bool fadeOut) {
    Voice& v = m.voices[s];
    if (!v.active) return;
    if (fadeOut) moveToTail(m, v);
    releaseStream(v.stream);
    v.active = false;
    S().slots[s].done.store(v.play, std::memory_order_release);
}

void applyCommand(Mixer& m, const Command& c) {
    switch (c.op) {
        case Op::Play: {
            int stream = c.stream;
            if (c.slot < 0 || c.slot >= kAudioVoices) {
                releaseStream(stream);
                return;
            }
            finishVoice(m, c.slot, true);  // a stolen voice fades out
            Voice& v = m.voices[c.slot];
            SlotShared& sh = S().slots[c.slot];
            if (!m.table || c.sound < 0 || c.sound >= int(m.table->sounds.size())) {
                releaseStream(stream);
                sh.done.store(c.seq, std::memory_order_release);
                return;
            }
            v = Voice{};
            v.active = true;
            v.loop = c.loop;
            v.instance = c.instance;
            v.play = c.seq;
            v.sound = c.sound;
            v.stream = stream;
            v.asset = &m.table->sounds[std::size_t(c.sound)];
            v.applied = float(m.table->fades[std::size_t(c.sound)].value);
            sh.gain.store(1.0f, std::memory_order_relaxed);
            sh.position.store(0, std::memory_order_relaxed);
            return;
        }
        case Op::Stop:
            if (c.slot >= 0 && c.slot < kAudioVoices && m.voices[c.slot].active &&
                m.voices[c.slot].instance == c.instance)
                finishVoice(m, c.slot, true);
            return;
        case Op::StopAll:
            for (int s = 0; s < kAudioVoices; ++s) finishVoice(m, s, true);
            return;
        case Op::InstanceGain: {
            if (c.slot < 0 || c.slot >= kAudioVoices) return;
            Voice& v = m.voices[c.slot];
            if (!v.active || v.instance != c.instance) return;
            v.gain.set(c.gain, c.fadeFrames);
            // Set before its first sample: start at that gain rather than ramp from 1.
            if (v.pos == 0 && c.fadeFrames == 0)
                v.applied = float(v.gain.value * m.table->fades[std::size_t(v.sound)].value);
            return;
        }
        case Op::AssetGain:
            if (m.table && c.sound >= 0 && c.sound < int(m.table->sounds.size()))
                m.table->fades[std::size_t(c.sound)].set(c.gain, c.fadeFrames);
            return;
        case Op::ResetAssetGains:
            if (m.table)
                for (Fade& f : m.table->fades) f = Fade{};
            return;
        case Op::SetAssets:
            for (int s = 0; s < kAudioVoices; ++s) finishVoice(m, s, false);
            for (Tail& t : m.tails) {  // they point into the old table
                releaseStream(t.stream);
                t.active = false;
            }
            m.table = c.table;
            return;
    }
}

// Adds run frames of a decoder's output into dst with a running gain; where
// the stream ends early or is damaged, the rest stays silent.
void mixStream(float* dst, OggStream& stream, int run, float& g, float step) {
    while (run > 0) {
        const float *l = nullptr, *r = nullptr;
        int got = stream.take(l, r, run);
        if (got <= 0) {
            g += step * float(run);
            return;
        }
        for (int k = 0; k < got; ++k) {
            dst[2 * k] += l[k] * g;
            dst[2 * k + 1] += r[k] * g;
            g += step;
        }
        dst += 2 * got;
        run -= got;
    }
}

// Adds n frames of one source into acc with the gain ramping from g0 to g1;
// returns false when a one-shot source has run out. Without acc the source
// only advances, exactly as far, so nobody listening costs no mixing; a
// streamed asset without a decoder advances the same way.
bool mixSource(float* acc, const SoundAsset& a, OggStream* stream, std::int64_t& pos, bool loop,
               float g0, float g1, int n) {
    constexpr float kScale = 1.0f / 32768.0f;
    const float scale = a.streamed() ? 1.0f : kScale;
    float step = (g1 - g0) / float(n) * scale;
    float g = g0 * scale;
    int i = 0;
    while (i < n) {
        if (pos >= a.frames) {
            if (!loop || a.frames == 0) return false;
            pos = 0;
        }
        int run = int(std::min<std::int64_t>(n - i, a.frames - pos));
        float* dst = acc ? acc + 2 * i : nullptr;
        if (!dst) {
        } else if (a.streamed()) {
            if (stream) {
                // After a wrap, or frames it skipped unheard.
                if (stream->position() != pos) stream->seek(pos);
                mixStream(dst, *stream, run, g, step);
            }
        } else if (a.channels == 1) {
            const std::int16_t* src = a.pcm.data() + pos;
            for (int k = 0; k < run; ++k) {
                float x = float(src[k]) * g;
                dst[2 * k] += x;
                dst[2 * k + 1] += x;
                g += step;
            }
        } else {
            const std::int16_t* src = a.pcm.data() + 2 * pos;
            for (int k = 0; k < run; ++k) {
                dst[2 * k] += float(src[2 * k]) * g;
                dst[2 * k + 1] += float(src[2 * k + 1]) * g;
                g += step;
            }
        }
        i += run;
        pos += run;
    }
    if (!loop && pos >= a.frames) return false;
    return true;
}

// Without out the voices, fades and tails advance and nothing is mixed.
void mixBlock(Mixer& m, float* out, int n) {
    float* acc = out ? m.acc.data() : nullptr;
    if (acc) std::fill(m.acc.begin(), m.acc.begin() + 2 * n, 0.0f);
    AssetTable* table = m.table;
    if (table) {
        for (std::size_t a = 0; a < table->fades.size(); ++a) {
            table->fades[a].advance(n);
            table->blockEnd[a] = float(table->fades[a].value);
        }
    }
    for (int s = 0; s < kAudioVoices; ++s) {
        Voice& v = m.voices[s];
        if (!v.active) continue;
        v.gain.advance(n);
        float g1 = float(v.gain.value) * table->blockEnd[std::size_t(v.sound)];
        // A voice faded to nothing only advances: a silent track is not decoded.
        float* dst = v.applied == 0.0f && g1 == 0.0f ? nullptr : acc;
        bool more = mixSource(dst, *v.asset, streamAt(v.stream), v.pos, v.loop, v.applied, g1, n);
        v.applied = g1;
        if (!more) finishVoice(m, s, false);
    }
    for (Tail& t : m.tails) {
        if (!t.active) continue;
        int k = std::min(n, t.left);
        float g1 = t.applied * float(t.left - k) / float(t.left);
        bool more = mixSource(acc, *t.asset, streamAt(t.stream), t.pos, t.loop, t.applied, g1, k);
        t.applied = g1;
        t.left -= k;
        if (!more || t.left <= 0) {
            releaseStream(t.stream);
            t.active = false;
        }
    }
    if (!out) return;
    // Peak limiter: instant attack, slow release, so overloads duck instead of wrapping.
    for (int i = 0; i < n; ++i) {
        float l = m.acc[2 * i], r = m.acc[2 * i + 1];
        float peak = std::max(std::fabs(l), std::fabs(r));
        float want = peak > kLimitThreshold ? kLimitThreshold / peak : 1.0f;
        if (want < m.limit)
            m.limit = want;
        else
            m.limit += (want - m.limit) * m.release;
        out[2 * i] = std::clamp(l * m.limit, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(r * m.limit, -1.0f, 1.0f);
    }
}

// ---- game side --------------------------------------------------------------

void commit(Game& g) {
    S().ring.pushFrom(g.outbox);
}

// Closes the decoders the mixer has finished with.
void reclaimStreams() {
    for (StreamSlot& s : S().streams) {
        if (s.state.load(std::memory_order_acquire) != kStreamDone) continue;
        s.stream.close();
        s.state.store(kStreamFree, std::memory_order_relaxed);
    }
}

// A decoder for one new instance of a streamed asset, or -1: nobody hears the
// mix (headless), every decoder is busy, or the file has gone (said once).
int openStream(const SoundAsset& a) {
    Game& g = G();
    if (!g.device && !g.mixOutput) return -1;
    reclaimStreams();
    for (int i = 0; i < kStreams; ++i) {
        StreamSlot& s = S().streams[std::size_t(i)];
        if (s.state.load(std::memory_order_acquire) != kStreamFree) continue;
        std::string error;
        if (!s.stream.open(a.streamPath, error)) {
            static std::string lastError;
            if (error != lastError)
                std::fprintf(stderr, "nightacre: %s; playing silent\n", error.c_str());
            lastError = error;
            return -1;
        }
        s.state.store(kStreamLive, std::memory_order_relaxed);
        return i;
    }
    return -1;
}

// Commands wait in the outbox until audio_step hands over the whole step at
// once: a track started in one event and silenced in the next is never heard
// at its starting gain in between.
std::uint64_t send(Command c) {
    Game& g = G();
    c.seq = g.nextSeq++;
    // Only a device thread that has stopped pulling lets this fill; never wait.
    if (g.outbox.size() < kMaxOutbox) g.outbox.push_back(c);
    return c.seq;
}

std::uint64_t processed() {
    return S().processed.load(std::memory_order_acquire);
}

bool isAsset(int id) {
    const Game& g = G();
    return g.table && id >= 0 && id < int(g.table->sounds.size());
}

bool slotLive(int s) {
    GameSlot& gs = G().slots[std::size_t(s)];
    if (gs.instance == 0) return false;
    if (S().slots[std::size_t(s)].done.load(std::memory_order_acquire) == gs.play) {
        gs = GameSlot{};
        return false;
    }
    return true;
}

int findInstance(int id) {
    if (id < kFirstSoundInstance) return -1;
    const auto& slots = G().slots;
    for (int s = 0; s < kAudioVoices; ++s)
        if (slots[std::size_t(s)].instance == id && slotLive(s)) return s;
    return -1;
}

double instanceGain(int s) {
    const GameSlot& gs = G().slots[std::size_t(s)];
    if (processed() < gs.seq) return gs.pendingGain;
    return S().slots[std::size_t(s)].gain.load(std::memory_order_relaxed);
}

double assetGain(int a) {
    Game& g = G();
    if (processed() < g.assetSeq[std::size_t(a)]) return g.assetPending[std::size_t(a)];
    return g.table->gains[std::size_t(a)].load(std::memory_order_relaxed);
}

void releaseRetired() {
    Game& g = G();
    std::uint64_t done = processed();
    std::erase_if(g.retired, [done](const auto& r) { return r.second <= done; });
}

void closeAllStreams() {
    for (StreamSlot& s : S().streams) {
        s.stream.close();
        s.state.store(kStreamFree);
    }
}

void resetMixer() {
    Mixer& m = M();
    m.table = nullptr;
    for (Voice& v : m.voices) v = Voice{};
    for (Tail& t : m.tails) t = Tail{};
    m.limit = 1.0f;
    m.release = 1.0f - std::exp(-1.0f / (0.08f * float(kAudioSampleRate)));
}

void drainHeadless() {
    // Same thread as the game: hand everything over, then mix.
    Game& g = G();
    commit(g);
    while (!g.outbox.empty()) {
        audio_mix(nullptr, 0);
        commit(g);
    }
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool validName(const std::string& n) {
    if (n.empty() || n.size() > 200) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

// ---- mixer entry --------------------------------------------------------------

void audio_mix(float* out, int frames) {
    Mixer& m = M();
    if (m.release == 0.0f) resetMixer();
    Shared& sh = S();
    Command c;
    std::uint64_t last = 0;
    while (sh.ring.pop(c)) {
        applyCommand(m, c);
        last = c.seq;
    }
    while (frames > 0) {
        // Unmixed, a whole call is one block: nothing needs the gain ramps.
        int n = out ? std::min(frames, kBlock) : frames;
        mixBlock(m, out, n);
        if (out) out += 2 * n;
        frames -= n;
    }
    for (int s = 0; s < kAudioVoices; ++s) {
        const Voice& v = m.voices[s];
        if (!v.active) continue;
        sh.slots[s].gain.store(float(v.gain.value), std::memory_order_relaxed);
        sh.slots[s].position.store(v.pos, std::memory_order_relaxed);
    }
    if (m.table)
        for (std::size_t a = 0; a < m.table->fades.size(); ++a)
            m.table->gains[a].store(float(m.table->fades[a].value), std::memory_order_relaxed);
    if (last) sh.processed.store(last, std::memory_order_release);
}

const std::vector<float>& audio_debug_last_block() {
    return G().lastBlock;
}

namespace audio_backend {
void set_device(bool on, CloseHook closeHook) {
    Game& g = G();
    g.device = on;
    g.closeHook = on ? closeHook : nullptr;
}
}  // namespace audio_backend

// ---- game entry ---------------------------------------------------------------

bool audio_load_sounds(const std::string& assetDir, std::string& error) {
    namespace fs = std::filesystem;
    fs::path dir = path_from_utf8(assetDir) / "sounds";
    fs::path listPath = dir / "sounds.txt";
    std::string listText;
    if (!file_read(path_to_utf8(listPath), kMaxManifestBytes, listText, error)) return false;
    std::istringstream list(listText);
    std::vector<SoundAsset> sounds;
    std::string line;
    int lineNo = 0;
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
        if (fs::exists(ogg, ec)) {
            OggInfo info;
            if (!file_check_input(path_to_utf8(ogg), kMaxMusicBytes, error) ||
                !OggStream::probe(path_to_utf8(ogg), info, error))
                return false;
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
            a.frames = std::int64_t(pcm.frames());
            a.pcm = std::move(pcm.samples);
        }
        sounds.push_back(std::move(a));
    }
    Game& g = G();
    auto table = std::make_shared<AssetTable>(std::move(sounds));
    Command c;
    c.op = Op::SetAssets;
    c.table = table.get();
    std::uint64_t seq = send(c);
    if (g.table) g.retired.emplace_back(std::move(g.table), seq);
    g.table = std::move(table);
    g.slots.fill(GameSlot{});
    g.assetSeq.assign(g.table->sounds.size(), 0);
    g.assetPending.assign(g.table->sounds.size(), 1.0f);
    releaseRetired();
    return true;
}

int sound_find(std::string_view name) {
    const Game& g = G();
    if (!g.table) return -1;
    for (std::size_t i = 0; i < g.table->sounds.size(); ++i)
        if (g.table->sounds[i].name == name) return int(i);
    return -1;
}

std::string sound_name(int asset) {
    return isAsset(asset) ? G().table->sounds[std::size_t(asset)].name : "";
}

int sound_count() {
    return G().table ? int(G().table->sounds.size()) : 0;
}

// Voice stealing: a free voice if there is one; otherwise the playing instance
// with the lowest priority (the oldest among equals) gives way, but only to a
// sound of the same or a higher priority. So music (100) takes an effect's (0)
// voice, an effect never takes music's, and a burst of effects replaces the
// oldest effects.
namespace {
int playWithId(int sound, double priority, bool loop, int& nextId, int firstId) {
    if (!isAsset(sound) || !std::isfinite(priority)) return -1;
    Game& g = G();
    int slot = -1;
    for (int s = 0; s < kAudioVoices && slot < 0; ++s)
        if (!slotLive(s)) slot = s;
    if (slot < 0) {
        for (int s = 0; s < kAudioVoices; ++s) {
            const GameSlot& a = g.slots[std::size_t(s)];
            if (slot < 0 || a.priority < g.slots[std::size_t(slot)].priority ||
                (a.priority == g.slots[std::size_t(slot)].priority &&
                 a.instance < g.slots[std::size_t(slot)].instance))
                slot = s;
        }
        if (g.slots[std::size_t(slot)].priority > priority) return -1;
    }
    int id = nextId;
    // Years of play would be needed to run out; wrap rather than overflow.
    nextId = id == std::numeric_limits<int>::max() ? firstId : id + 1;
    Command c;
    c.op = Op::Play;
    c.slot = slot;
    c.instance = id;
    c.sound = sound;
    c.loop = loop;
    const SoundAsset& asset = g.table->sounds[std::size_t(sound)];
    if (asset.streamed()) c.stream = openStream(asset);
    std::uint64_t seq = send(c);
    g.slots[std::size_t(slot)] = GameSlot{id, sound, priority, loop, seq, 1.0f, seq};
    return id;
}
}  // namespace

int audio_play_sound(int sound, double priority, bool loop) {
    return playWithId(sound, priority, loop, G().nextInstance, kFirstSoundInstance);
}

int audio_play_sound_aside(int sound, double priority) {
    return playWithId(sound, priority, false, G().nextAside, kFirstAsideInstance);
}

void audio_sound_gain(int soundOrInstance, double gain, double timeMs) {
    if (!std::isfinite(gain)) return;
    gain = std::clamp(gain, 0.0, 100.0);
    if (!std::isfinite(timeMs) || timeMs < 0) timeMs = 0;
    timeMs = std::min(timeMs, 1e9);
    Command c;
    c.gain = float(gain);
    c.fadeFrames = timeMs == 0 ? 0 : std::llround(timeMs * kAudioSampleRate / 1000.0);
    Game& g = G();
    if (isAsset(soundOrInstance)) {
        float now = float(assetGain(soundOrInstance));
        c.op = Op::AssetGain;
        c.sound = soundOrInstance;
        g.assetSeq[std::size_t(soundOrInstance)] = send(c);
        g.assetPending[std::size_t(soundOrInstance)] = c.fadeFrames == 0 ? c.gain : now;
        return;
    }
    int s = findInstance(soundOrInstance);
    if (s < 0) return;
    float now = float(instanceGain(s));
    c.op = Op::InstanceGain;
    c.slot = s;
    c.instance = soundOrInstance;
    GameSlot& gs = g.slots[std::size_t(s)];
    gs.seq = send(c);
    gs.pendingGain = c.fadeFrames == 0 ? c.gain : now;
}

void audio_stop_sound(int soundOrInstance) {
    Game& g = G();
    for (int s = 0; s < kAudioVoices; ++s) {
        GameSlot& gs = g.slots[std::size_t(s)];
        bool match =
            isAsset(soundOrInstance) ? gs.sound == soundOrInstance : gs.instance == soundOrInstance;
        if (!match || !slotLive(s)) continue;
        Command c;
        c.op = Op::Stop;
        c.slot = s;
        c.instance = gs.instance;
        send(c);
        gs = GameSlot{};
    }
}

bool audio_is_playing(int soundOrInstance) {
    if (isAsset(soundOrInstance)) {
        for (int s = 0; s < kAudioVoices; ++s)
            if (G().slots[std::size_t(s)].sound == soundOrInstance && slotLive(s)) return true;
        return false;
    }
    return findInstance(soundOrInstance) >= 0;
}

double audio_sound_get_gain(int soundOrInstance) {
    if (isAsset(soundOrInstance)) return assetGain(soundOrInstance);
    int s = findInstance(soundOrInstance);
    return s < 0 ? 0.0 : instanceGain(s);
}

void audio_init_headless(bool mixOutput) {
    Game& g = G();
    if (g.device && g.closeHook) g.closeHook();
    g.device = false;
    g.mixOutput = mixOutput;
    g.closeHook = nullptr;
}

void audio_step() {
    Game& g = G();
    releaseRetired();
    reclaimStreams();
    if (g.device && !g.unheard) {
        commit(g);
        return;
    }
    drainHeadless();
    if (g.mixOutput) {
        g.lastBlock.resize(2 * kAudioFramesPerStep);
        audio_mix(g.lastBlock.data(), kAudioFramesPerStep);
    } else {
        g.lastBlock.clear();
        audio_mix(nullptr, kAudioFramesPerStep);
    }
}

void audio_set_unheard(bool unheard) {
    Game& g = G();
    if (!g.device || g.unheard == unheard) return;
    // Held first: then the device thread mixes nothing and this thread may.
    if (unheard) audio_set_paused(true);
    g.unheard = unheard;
    if (!unheard) {
        drainHeadless();
        audio_set_paused(false);
    }
}

void audio_shutdown() {
    Game& g = G();
    if (g.device && g.closeHook) g.closeHook();  // the callback has stopped after this
    g.device = false;
    g.closeHook = nullptr;
    S().ring.clear();
    for (SlotShared& s : S().slots) {
        s.done.store(0);
        s.gain.store(1.0f);
        s.position.store(0);
    }
    S().processed.store(0);
    resetMixer();
    closeAllStreams();
    int next = g.nextInstance,
        nextAside = g.nextAside;  // ids go on across a shutdown; audio_reset starts them again
    g = Game{};
    g.nextInstance = next;
    g.nextAside = nextAside;
}

void audio_reset() {
    Game& g = G();
    Command c;
    c.op = Op::StopAll;
    send(c);
    g.slots.fill(GameSlot{});
    c.op = Op::ResetAssetGains;
    std::uint64_t seq = send(c);
    std::fill(g.assetSeq.begin(), g.assetSeq.end(), seq);
    std::fill(g.assetPending.begin(), g.assetPending.end(), 1.0f);
    // A new game numbers its sounds from the start, as a fresh process does.
    g.nextInstance = kFirstSoundInstance;
    g.nextAside = kFirstAsideInstance;
}

std::vector<AudioVoiceInfo> audio_debug_voices() {
    std::vector<AudioVoiceInfo> out;
    Game& g = G();
    for (int s = 0; s < kAudioVoices; ++s) {
        if (!slotLive(s)) continue;
        const GameSlot& gs = g.slots[std::size_t(s)];
        double pos = 0.0;
        if (processed() >= gs.seq)
            pos = double(S().slots[std::size_t(s)].position.load(std::memory_order_relaxed)) /
                  kAudioSampleRate;
        out.push_back({gs.instance, gs.sound, instanceGain(s), gs.priority, gs.loop, pos});
    }
    std::sort(out.begin(), out.end(), [](const AudioVoiceInfo& a, const AudioVoiceInfo& b) {
        return a.instance < b.instance;
    });
    return out;
}

}  // namespace rt
