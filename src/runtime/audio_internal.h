#pragma once
// What the mixer's files share: the state of both sides and the few calls
// between them. Nothing outside src/runtime/audio*.cpp includes this.
//
// The game side (every rt:: call but audio_mix) decides voice allocation
// itself, so audio_play_sound can answer at once, and sends commands through a
// single-producer single-consumer ring. The mixer side (audio_mix) applies them
// and publishes what the game reads back through atomics. Neither side ever
// waits for the other.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio.h"
#include "runtime/ogg_stream.h"

namespace rt::audio_detail {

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

// The three holders of the state, one each for the whole process.
Shared& audioShared();
Mixer& audioMixer();
Game& audioGame();

// Mixer side: starts the mixer afresh (no table, no voices, the limiter at rest).
void resetMixer();
// Game side: queues a command for the next hand-over; returns its seq.
std::uint64_t send(Command c);
// Game side: frees the asset tables the mixer has stopped reading.
void releaseRetired();

}  // namespace rt::audio_detail
