// The game side of the mixer: voices chosen, commands queued, gains and
// positions read back from what the mixer publishes.
#include "runtime/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/audio_internal.h"

namespace rt {
namespace audio_detail {

Shared& audioShared() {
    static Shared s;
    return s;
}
Mixer& audioMixer() {
    static Mixer m;
    return m;
}
Game& audioGame() {
    static Game g;
    return g;
}

namespace {
void commit(Game& g) {
    audioShared().ring.pushFrom(g.outbox);
}

// Closes the decoders the mixer has finished with.
void reclaimStreams() {
    for (StreamSlot& s : audioShared().streams) {
        if (s.state.load(std::memory_order_acquire) != kStreamDone) continue;
        s.stream.close();
        s.state.store(kStreamFree, std::memory_order_relaxed);
    }
}

// A decoder for one new instance of a streamed asset, or -1: nobody hears the
// mix (headless), every decoder is busy, or the file has gone (said once).
int openStream(const SoundAsset& a) {
    Game& g = audioGame();
    if (!g.device && !g.mixOutput) return -1;
    reclaimStreams();
    for (int i = 0; i < kStreams; ++i) {
        StreamSlot& s = audioShared().streams[std::size_t(i)];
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

std::uint64_t processed() {
    return audioShared().processed.load(std::memory_order_acquire);
}

bool isAsset(int id) {
    const Game& g = audioGame();
    return g.table && id >= 0 && id < int(g.table->sounds.size());
}

bool slotLive(int s) {
    GameSlot& gs = audioGame().slots[std::size_t(s)];
    if (gs.instance == 0) return false;
    if (audioShared().slots[std::size_t(s)].done.load(std::memory_order_acquire) == gs.play) {
        gs = GameSlot{};
        return false;
    }
    return true;
}

int findInstance(int id) {
    if (id < kFirstSoundInstance) return -1;
    const auto& slots = audioGame().slots;
    for (int s = 0; s < kAudioVoices; ++s)
        if (slots[std::size_t(s)].instance == id && slotLive(s)) return s;
    return -1;
}

double instanceGain(int s) {
    const GameSlot& gs = audioGame().slots[std::size_t(s)];
    if (processed() < gs.seq) return gs.pendingGain;
    return audioShared().slots[std::size_t(s)].gain.load(std::memory_order_relaxed);
}

double assetGain(int a) {
    Game& g = audioGame();
    if (processed() < g.assetSeq[std::size_t(a)]) return g.assetPending[std::size_t(a)];
    return g.table->gains[std::size_t(a)].load(std::memory_order_relaxed);
}

void closeAllStreams() {
    for (StreamSlot& s : audioShared().streams) {
        s.stream.close();
        s.state.store(kStreamFree);
    }
}

void drainHeadless() {
    // Same thread as the game: hand everything over, then mix.
    Game& g = audioGame();
    commit(g);
    while (!g.outbox.empty()) {
        audio_mix(nullptr, 0);
        commit(g);
    }
}

}  // namespace

// Commands wait in the outbox until audio_step hands over the whole step at
// once: a track started in one event and silenced in the next is never heard
// at its starting gain in between.
std::uint64_t send(Command c) {
    Game& g = audioGame();
    c.seq = g.nextSeq++;
    // Only a device thread that has stopped pulling lets this fill; never wait.
    if (g.outbox.size() < kMaxOutbox) g.outbox.push_back(c);
    return c.seq;
}

void releaseRetired() {
    Game& g = audioGame();
    std::uint64_t done = processed();
    std::erase_if(g.retired, [done](const auto& r) { return r.second <= done; });
}

}  // namespace audio_detail

using namespace audio_detail;

const std::vector<float>& audio_debug_last_block() {
    return audioGame().lastBlock;
}

namespace audio_backend {
void set_device(bool on, CloseHook closeHook) {
    Game& g = audioGame();
    g.device = on;
    g.closeHook = on ? closeHook : nullptr;
}
}  // namespace audio_backend

int sound_find(std::string_view name) {
    const Game& g = audioGame();
    if (!g.table) return -1;
    for (std::size_t i = 0; i < g.table->sounds.size(); ++i)
        if (g.table->sounds[i].name == name) return int(i);
    return -1;
}

std::string sound_name(int asset) {
    return isAsset(asset) ? audioGame().table->sounds[std::size_t(asset)].name : "";
}

int sound_count() {
    return audioGame().table ? int(audioGame().table->sounds.size()) : 0;
}

// Voice stealing: a free voice if there is one; otherwise the playing instance
// with the lowest priority (the oldest among equals) gives way, but only to a
// sound of the same or a higher priority. So music (100) takes an effect's (0)
// voice, an effect never takes music's, and a burst of effects replaces the
// oldest effects.
namespace {
int playWithId(int sound, double priority, bool loop, int& nextId, int firstId) {
    if (!isAsset(sound) || !std::isfinite(priority)) return -1;
    Game& g = audioGame();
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
    return playWithId(sound, priority, loop, audioGame().nextInstance, kFirstSoundInstance);
}

int audio_play_sound_aside(int sound, double priority) {
    return playWithId(sound, priority, false, audioGame().nextAside, kFirstAsideInstance);
}

void audio_sound_gain(int soundOrInstance, double gain, double timeMs) {
    if (!std::isfinite(gain)) return;
    gain = std::clamp(gain, 0.0, 100.0);
    if (!std::isfinite(timeMs) || timeMs < 0) timeMs = 0;
    timeMs = std::min(timeMs, 1e9);
    Command c;
    c.gain = float(gain);
    c.fadeFrames = timeMs == 0 ? 0 : std::llround(timeMs * kAudioSampleRate / 1000.0);
    Game& g = audioGame();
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
    Game& g = audioGame();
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
            if (audioGame().slots[std::size_t(s)].sound == soundOrInstance && slotLive(s))
                return true;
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
    Game& g = audioGame();
    if (g.device && g.closeHook) g.closeHook();
    g.device = false;
    g.mixOutput = mixOutput;
    g.closeHook = nullptr;
}

void audio_step() {
    Game& g = audioGame();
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
    Game& g = audioGame();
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
    Game& g = audioGame();
    if (g.device && g.closeHook) g.closeHook();  // the callback has stopped after this
    g.device = false;
    g.closeHook = nullptr;
    audioShared().ring.clear();
    for (SlotShared& s : audioShared().slots) {
        s.done.store(0);
        s.gain.store(1.0f);
        s.position.store(0);
    }
    audioShared().processed.store(0);
    resetMixer();
    closeAllStreams();
    int next = g.nextInstance,
        nextAside = g.nextAside;  // ids go on across a shutdown; audio_reset starts them again
    g = Game{};
    g.nextInstance = next;
    g.nextAside = nextAside;
}

void audio_reset() {
    Game& g = audioGame();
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
    Game& g = audioGame();
    for (int s = 0; s < kAudioVoices; ++s) {
        if (!slotLive(s)) continue;
        const GameSlot& gs = g.slots[std::size_t(s)];
        double pos = 0.0;
        if (processed() >= gs.seq)
            pos = double(audioShared().slots[std::size_t(s)].position.load(
                      std::memory_order_relaxed)) /
                  kAudioSampleRate;
        out.push_back({gs.instance, gs.sound, instanceGain(s), gs.priority, gs.loop, pos});
    }
    std::sort(out.begin(), out.end(), [](const AudioVoiceInfo& a, const AudioVoiceInfo& b) {
        return a.instance < b.instance;
    });
    return out;
}

}  // namespace rt
