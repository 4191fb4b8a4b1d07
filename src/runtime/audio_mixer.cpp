// The mixer side: applies the game's commands and mixes the voices, on the
// device thread, or on the game's own in headless runs.
#include <algorithm>
#include <cmath>

#include "runtime/audio_internal.h"

namespace rt {
namespace audio_detail {
namespace {

OggStream* streamAt(int i) {
    return i >= 0 && i < kStreams ? &audioShared().streams[std::size_t(i)].stream : nullptr;
}

void releaseStream(int& i) {
    if (i >= 0 && i < kStreams)
        audioShared().streams[std::size_t(i)].state.store(kStreamDone, std::memory_order_release);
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
    audioShared().slots[s].done.store(v.play, std::memory_order_release);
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
            SlotShared& sh = audioShared().slots[c.slot];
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

}  // namespace

void resetMixer() {
    Mixer& m = audioMixer();
    m.table = nullptr;
    for (Voice& v : m.voices) v = Voice{};
    for (Tail& t : m.tails) t = Tail{};
    m.limit = 1.0f;
    m.release = 1.0f - std::exp(-1.0f / (0.08f * float(kAudioSampleRate)));
}

}  // namespace audio_detail

using namespace audio_detail;

void audio_mix(float* out, int frames) {
    Mixer& m = audioMixer();
    if (m.release == 0.0f) resetMixer();
    Shared& sh = audioShared();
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

}  // namespace rt
