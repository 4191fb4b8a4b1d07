// Turns a parsed effect or song into samples: layers and notes are rendered
// one by one and summed, then the master chain sets the level.
#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

#include "synth.h"

namespace synth {
namespace {

// Equal temperament around A4: 69 gives 440 Hz, 81 gives 880 and 60 about 261.6.
double noteHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Each output is the change of the input plus a slightly reduced copy of the last output. A
// constant input has no change, so its offset decays to zero.
void highpassInPlace(std::vector<float>& x, double hz) {
    // One-pole DC blocker: keeps sub-sonic offsets out of the mix.
    double r = std::exp(-2.0 * 3.141592653589793 * hz / kRate), prevX = 0, prevY = 0;
    for (float& s : x) {
        double y = double(s) - prevX + r * prevY;
        // The input must be saved before s is overwritten, as the next step needs the unfiltered
        // value.
        prevX = s;
        prevY = y;
        s = float(y);
    }
}

// A state-variable filter: one pass yields v2 as the low-pass and what remains after band and low
// are removed as the high-pass. Without a cutoff the buffer stays as it is. A larger q makes k
// smaller, which means less damping and a stronger resonance.
void filterInPlace(std::vector<float>& x, const Filter& f, bool high) {
    if (!f.cutoff.set()) return;
    const double pi = 3.141592653589793;
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.0 / f.q;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The tangent is costly, so the coefficients follow the cutoff curve every 16 samples.
        // Index 0 qualifies, so they are set before their first use.
        if ((i & 15) == 0) {
            // The tangent grows without bound at half the sample rate, so the cutoff is held just
            // below it.
            double hz = std::clamp(f.cutoff.at(double(i) / kRate), 10.0, 0.49 * kRate);
            double g = std::tan(pi * hz / kRate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        double v0 = x[i], v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 carry the filter's memory to the next sample and must be updated after v1
        // and v2 have been computed from the old values.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        x[i] = float(high ? v0 - k * v1 - v2 : v2);
    }
}

// Returns 0 for an empty or silent buffer, so callers have to test before dividing by it.
double peakOf(const std::vector<float>& x) {
    double p = 0;
    for (float s : x) p = std::max(p, double(std::fabs(s)));
    return p;
}

// Drops the silent end, then fades the last few milliseconds so nothing clicks.
void trimTail(std::vector<float>& x, std::size_t minLength, double threshold) {
    // With a threshold of 0 no sample counts as quiet, so nothing is dropped and just the fade
    // remains. renderEffect uses this for effects of fixed length.
    std::size_t end = x.size();
    while (end > minLength && std::fabs(x[end - 1]) < threshold) --end;
    x.resize(end);
    std::size_t fade = std::min<std::size_t>(x.size(), kRate / 200);
    // Counts from the end: the last sample is multiplied by 0, and the factor rises towards 1
    // further in.
    for (std::size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= float(double(i) / double(fade));
}

// The target grows with silence when needed and never shrinks, so sounds can be added in any order
// and to an empty buffer.
void addInto(std::vector<float>& dst, const std::vector<float>& src, std::size_t offset, double g) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += float(src[i] * g);
}

// Look-ahead peak limiter: the gain is lowered before a peak arrives, so the
// output never passes the ceiling and no edge is squared off.
void limit(std::vector<float>& l, std::vector<float>& r, double ceiling) {
    // Both channels must have the same length. They share one gain, so limiting does not shift the
    // stereo image.
    const std::size_t n = l.size();
    const std::size_t look = kRate / 200;  // 5 ms
    // A factor that doubles the gain in 150 ms: after a peak has halved it, the level is back
    // after that time.
    const double releasePerSample = std::exp(std::log(2.0) / (0.15 * kRate));
    std::vector<double> need(n + look, 1.0);
    double g = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double p = std::max(std::fabs(l[i]), std::fabs(r[i]));
        double want = p > ceiling ? ceiling / p : 1.0;
        // The gain falls to the needed value at once but rises only by the release factor. With a
        // ceiling of 0.5, a peak of 1.0 sets it to 0.5.
        g = std::min(want, g * releasePerSample);
        g = std::min(g, 1.0);
        need[i] = g;
    }
    // Sliding minimum over the look-ahead, then a box average of the same length.
    std::vector<double> mins(n + look, 1.0);
    // Holds indexes whose gains increase from front to back, so the front is the minimum of the
    // last look samples. One index at most leaves the window per step, so a single pop at the
    // front is enough.
    std::deque<std::size_t> q;
    for (std::size_t i = 0; i < n + look; ++i) {
        while (!q.empty() && need[q.back()] >= need[i]) q.pop_back();
        q.push_back(i);
        if (q.front() + look <= i) q.pop_front();
        mins[i] = need[q.front()];
    }
    std::vector<float> outL(n), outR(n);
    double sum = double(look);  // the window starts full of unity gains
    std::deque<double> window(look, 1.0);
    // The output lags the window so that sample src gets the mean of mins[src] to mins[src + look
    // - 1]. Each of those minima covers need[src], so their mean cannot exceed it, and the
    // averaging turns sudden drops into ramps. The extra entries of 1.0 let the last samples be
    // reached.
    for (std::size_t i = 0; i < n + look - 1; ++i) {
        sum += mins[i] - window.front();
        window.pop_front();
        window.push_back(mins[i]);
        if (i + 1 >= look) {
            std::size_t src = i + 1 - look;
            double gain = std::min(1.0, sum / double(look));
            outL[src] = float(l[src] * gain);
            outR[src] = float(r[src] * gain);
        }
    }
    // Guard against rounding: nothing above the ceiling survives.
    for (std::size_t i = 0; i < n; ++i) {
        outL[i] = float(std::clamp(double(outL[i]), -ceiling, ceiling));
        outR[i] = float(std::clamp(double(outR[i]), -ceiling, ceiling));
    }
    l = std::move(outL);
    r = std::move(outR);
}

// One note to render, with time and gate in seconds from the start of the song. inst points into
// the Song, which must outlive the event.
struct NoteEvent {
    const Instrument* inst;
    double time, gate;
    std::vector<int> notes;
    double velocity;
    double fromHz;  // glide start, 0 for none
    std::uint32_t seed;
};

// First turns the event into tones with start offsets, then renders each layer for each tone and
// adds it to the dry mix and, where a send is set, to the effect buses.
void renderNote(const NoteEvent& e, const Song& song, Stereo& dry, Stereo& echo, Stereo& verb) {
    const Instrument& in = *e.inst;
    const double stepDur = 60.0 / song.tempo / song.stepsPerBeat;
    std::vector<std::pair<double, double>> tones;  // (start offset, midi)
    double toneGate = e.gate;
    // With one pitch and one octave there is nothing to step through, so the note is played
    // plainly.
    if (in.arpRate > 0 && (e.notes.size() > 1 || in.arpOctaves > 1)) {
        std::vector<int> base = e.notes;
        std::sort(base.begin(), base.end());
        std::vector<int> seq;
        for (int o = 0; o < in.arpOctaves; ++o)
            for (int nn : base) seq.push_back(nn + 12 * o);
        if (in.arpMode == "down") std::reverse(seq.begin(), seq.end());
        // Appends the inner notes backwards, so neither end sounds twice in a row: 0 4 7 12
        // becomes 0 4 7 12 7 4.
        if (in.arpMode == "updown" && seq.size() > 2)
            for (std::size_t i = seq.size() - 2; i > 0; --i) seq.push_back(seq[i]);
        double len = in.arpRate * stepDur;
        std::uint32_t pick = e.seed;
        // The small addend keeps a quotient like 3.9999999 from losing a note, and at least one
        // note is played however short the gate.
        int count = std::max(1, int(std::floor(e.gate / len + 1e-6)));
        for (int i = 0; i < count; ++i) {
            int idx = i % int(seq.size());
            if (in.arpMode == "random") {
                // The upper bits are used because the low bits of such a generator repeat after
                // short periods.
                pick = pick * 1664525u + 1013904223u;
                idx = int((pick >> 16) % seq.size());
            }
            tones.push_back({i * len, double(seq[std::size_t(idx)])});
        }
        toneGate = len;
    } else {
        for (std::size_t i = 0; i < e.notes.size(); ++i)
            tones.push_back({i * in.strum, double(e.notes[i])});
        // All strummed notes are shortened by the delay of the last one, so it ends with the gate:
        // three notes 0.02 s apart in a gate of 0.5 s each last 0.46 s.
        toneGate = std::max(0.01, e.gate - in.strum * double(e.notes.size() - 1));
    }
    // At sensitivity 0 the result is 1 whatever the velocity, and at 1 it is the velocity itself.
    // A sensitivity of 0.5 with velocity 0.8 gives 0.9.
    const double vel = 1.0 - in.velocitySense + in.velocitySense * e.velocity;
    std::vector<float> buf;
    std::uint32_t toneSeed = e.seed;
    for (const auto& [offset, midi] : tones) {
        for (const Layer& layer : in.layers) {
            // Advances for each layer of each tone, so their random parts differ while a new
            // render of the song repeats them.
            toneSeed = toneSeed * 747796405u + 2891336453u;
            double hz = noteHz(midi);
            renderLayer(layer, hz, offset == 0 ? e.fromHz : 0, in.glide, toneGate, vel, toneSeed,
                        buf);
            double pan = std::clamp(in.pan + layer.pan, -1.0, 1.0);
            // Square roots keep the summed power constant across the pan range. The centre leaves
            // both sides at the full volume; pan 1 gives 0 and about 1.414.
            double gl = in.volume * std::sqrt(1.0 - pan), gr = in.volume * std::sqrt(1.0 + pan);
            // The clamp comes before the conversion, because a negative time cannot become an
            // unsigned index.
            std::size_t at = std::size_t(std::max(0.0, e.time + offset + layer.start) * kRate);
            addInto(dry.left, buf, at, gl);
            addInto(dry.right, buf, at, gr);
            if (in.echoSend > 0) {
                addInto(echo.left, buf, at, gl * in.echoSend);
                addInto(echo.right, buf, at, gr * in.echoSend);
            }
            if (in.reverbSend > 0) {
                addInto(verb.left, buf, at, gl * in.reverbSend);
                addInto(verb.right, buf, at, gr * in.reverbSend);
            }
        }
    }
}

// The chord sounding at a step of a section; the progression repeats.
const std::vector<int>& chordAt(const Progression& p, std::size_t step) {
    std::size_t total = 0;
    for (const auto& c : p.chords) total += std::size_t(c.first);
    // With chords of 16 and 8 steps, step 20 leaves 4 in the second chord and step 30 wraps to 6
    // in the first. The lower limit of 1 avoids a division by zero.
    std::size_t at = step % std::max<std::size_t>(total, 1);
    for (const auto& c : p.chords) {
        if (at < std::size_t(c.first)) return c.second;
        at -= std::size_t(c.first);
    }
    return p.chords.front().second;
}

void padTo(Stereo& s, std::size_t n) {
    s.left.resize(std::max(n, s.left.size()), 0.0f);
    s.right.resize(std::max(n, s.right.size()), 0.0f);
}

}  // namespace

// Sums the layers into one channel, then applies filters, echo, reverb, offset removal, level and
// length in that order. Echo and reverb each lengthen the buffer first, so their tails have room.
std::vector<float> renderEffect(const Effect& fx) {
    std::vector<float> mix, buf;
    std::uint32_t seed = 1;
    for (const Layer& l : fx.layers) {
        double gate = l.env.hold >= 0 ? l.env.hold : l.env.attack + l.env.decay;
        renderLayer(l, -1.0, 0, 0, gate, 1.0, seed++, buf);
        addInto(mix, buf, std::size_t(l.start * kRate), 1.0);
    }
    // Taken before the tails are added; the trim at the end never cuts below a quarter of it.
    std::size_t dryLength = mix.size();
    filterInPlace(mix, fx.highpass, true);
    filterInPlace(mix, fx.lowpass, false);
    if (fx.echo.mix > 0 && fx.echo.time > 0) {
        // Counts the repeats until the echo has fallen to a thousandth. Feedback 0.5 needs 10, so
        // a time of 0.2 s gives a tail of 2 s. The floor of 0.01 keeps the logarithm finite, and
        // the tail is capped at 4 s.
        double tail =
            fx.echo.time * std::ceil(std::log(0.001) / std::log(std::max(fx.echo.feedback, 0.01)));
        mix.resize(mix.size() + std::size_t(std::min(tail, 4.0) * kRate), 0.0f);
        std::vector<float> l, r;
        applyEcho(fx.echo, fx.echo.time, mix, mix, l, r);
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] += float(fx.echo.mix * 0.5 * (l[i] + r[i]));
    }
    if (fx.reverb.mix > 0) {
        mix.resize(mix.size() + std::size_t((0.5 + 2.5 * fx.reverb.size) * kRate), 0.0f);
        std::vector<float> l, r;
        applyReverb(fx.reverb, mix, mix, l, r);
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] += float(fx.reverb.mix * 0.5 * (l[i] + r[i]));
    }
    // Must run before the peak is measured, since removing an offset changes the peak.
    highpassInPlace(mix, 20.0);
    double p = peakOf(mix);
    if (p > 0) {
        double g = std::pow(10.0, fx.peakDb / 20.0) / p;
        for (float& s : mix) s = float(s * g);
    }
    if (fx.length > 0) {
        std::size_t n = std::size_t(fx.length * kRate);
        mix.resize(n, 0.0f);
        trimTail(mix, n, 0.0);
    } else {
        // Tails below -60 dB under the peak are inaudible in a game mix.
        trimTail(mix, std::min(dryLength, mix.size()) / 4,
                 std::pow(10.0, (fx.peakDb - 60.0) / 20.0));
    }
    return mix;
}

// Works in three stages: steps become timed events, events are rendered into a dry mix and two
// buses, and the buses are processed and added. With a name in only, just that instrument is
// rendered, but all events are still built, so its timing and seeds match those of the full song.
Stereo renderSong(const Song& song, const std::string& only) {
    const double stepDur = 60.0 / song.tempo / song.stepsPerBeat;
    // Has to follow the iteration order of song.instruments, because parseSong stored kit pieces
    // as positions in it.
    std::vector<const Instrument*> byIndex;
    for (const auto& [name, in] : song.instruments) byIndex.push_back(&in);

    std::vector<NoteEvent> events;
    std::uint32_t seed = 12345;
    std::uint64_t humanState = 0x5eed;
    // Draws a shift between minus and plus song.humanize seconds. The top 53 bits divided by 2^53
    // give a fraction from 0 up to 1, which is then spread over both signs. The fixed start value
    // makes the timing repeatable.
    auto humanize = [&]() {
        if (song.humanize <= 0) return 0.0;
        humanState = humanState * 6364136223846793005ull + 1442695040888963407ull;
        return song.humanize * (double(humanState >> 11) / 9007199254740992.0 * 2.0 - 1.0);
    };
    // Swing delays odd steps, counted from the start of the song. With steps of 0.125 s and swing
    // 0.5, step 3 falls at 0.375 + 0.0625 = 0.4375 s.
    auto timeOf = [&](long step) {
        double t = double(step) * stepDur;
        if (step % 2 == 1) t += song.swing * stepDur;
        return t;
    };

    long songStep = 0;
    for (const std::string& secName : song.order) {
        const Section& sec = song.sections.at(secName);
        // The longest phrase or the progression sets the length; shorter phrases start over until
        // it is filled.
        std::size_t length = 0;
        for (const PhraseUse& u : sec.uses)
            length = std::max(length, song.phrases.at(u.phrase).steps.size());
        if (!sec.progression.empty()) {
            std::size_t chords = 0;
            for (const auto& c : song.progressions.at(sec.progression).chords)
                chords += std::size_t(c.first);
            length = std::max(length, chords);  // a section lasts at least its progression
        }
        for (const PhraseUse& u : sec.uses) {
            const Phrase& ph = song.phrases.at(u.phrase);
            if (ph.steps.empty()) continue;
            const Instrument* inst =
                ph.isKit
                    ? nullptr
                    : &song.instruments.at(u.instrument.empty() ? ph.instrument : u.instrument);
            // The note being held. Its gate is unknown until the next strike, a rest or the end of
            // the section closes it.
            NoteEvent open{};
            bool isOpen = false;
            double lastHz = 0;
            auto close = [&](long atStep) {
                if (!isOpen) return;
                open.gate = std::max(0.005, timeOf(atStep) - open.time);
                events.push_back(open);
                isOpen = false;
            };
            for (std::size_t i = 0; i < length; ++i) {
                const Step& st = ph.steps[i % ph.steps.size()];
                long at = songStep + long(i);
                if (st.kind == Step::Continue) continue;
                // Has to be read before close() clears the flag: a strike that follows without a
                // rest is legato.
                bool legato = isOpen;
                close(at);
                if (st.kind == Step::Rest) {
                    // Forgetting the pitch keeps the next note from gliding across the rest.
                    lastHz = 0;
                    continue;
                }
                double t = std::max(0.0, timeOf(at) + humanize());
                if (ph.isKit) {
                    // Kit pieces are complete at once, with a gate of one step and the fixed note
                    // 60, so they are never held open.
                    for (int piece : st.hit.notes)
                        events.push_back({byIndex[std::size_t(piece)],
                                          t,
                                          stepDur,
                                          {60},
                                          st.hit.velocity,
                                          0,
                                          seed++});
                    continue;
                }
                open = NoteEvent{inst, t, 0, {}, st.hit.velocity, 0, seed++};
                if (st.hit.relative) {
                    // Uses the step within the section, so the progression starts over with each
                    // section.
                    const std::vector<int>& chord =
                        chordAt(song.progressions.at(sec.progression), i);
                    if (st.hit.wholeChord) {
                        for (int nn : chord) open.notes.push_back(nn + u.transpose);
                    } else {
                        const int size = int(chord.size());
                        for (int k : st.hit.notes) {
                            // Rounds down for negative tones too, which plain integer division
                            // does not. In a chord of three, ^-1 gives octave -1 and index 2, the
                            // top tone an octave lower; ^4 gives octave 1 and index 1.
                            int oct = k >= 0 ? k / size : -((-k + size - 1) / size);
                            int idx = k - oct * size;
                            open.notes.push_back(chord[std::size_t(idx)] + 12 * oct + u.transpose);
                        }
                    }
                } else {
                    for (int nn : st.hit.notes) open.notes.push_back(nn + u.transpose);
                }
                double hz = noteHz(open.notes.front());
                if (legato && inst->glide > 0 && lastHz > 0) open.fromHz = lastHz;
                lastHz = hz;
                isOpen = true;
            }
            // A note held to the end is released here and does not continue into the next section.
            close(songStep + long(length));
        }
        songStep += long(length);
    }

    const double songEnd = timeOf(songStep) + song.tail;
    const std::size_t total = std::size_t(songEnd * kRate);
    Stereo dry, echoBus, verbBus;
    padTo(dry, total);
    for (const NoteEvent& e : events)
        if (only.empty() || e.inst->name == only) renderNote(e, song, dry, echoBus, verbBus);
    // Releases may run past the planned end, so all three buffers are brought to the longest
    // length and can share one index. The surplus is cut after the effects.
    std::size_t n = std::max({dry.left.size(), dry.right.size(), total});
    padTo(dry, n);
    padTo(echoBus, n);
    padTo(verbBus, n);
    // The echo has to be finished before the reverb below, because part of it is fed into the
    // reverb bus.
    if (song.echo.steps > 0) {
        std::vector<float> l, r;
        applyEcho(song.echo, song.echo.steps * stepDur, echoBus.left, echoBus.right, l, r);
        for (std::size_t i = 0; i < n; ++i) {
            dry.left[i] += l[i];
            dry.right[i] += r[i];
            verbBus.left[i] += 0.3f * l[i];  // echoes sit in the same room
            verbBus.right[i] += 0.3f * r[i];
        }
    }
    {
        std::vector<float> l, r;
        applyReverb(song.reverb, verbBus.left, verbBus.right, l, r);
        for (std::size_t i = 0; i < n; ++i) {
            dry.left[i] += l[i];
            dry.right[i] += r[i];
        }
    }
    dry.left.resize(total);
    dry.right.resize(total);
    highpassInPlace(dry.left, 25.0);
    highpassInPlace(dry.right, 25.0);

    // A single instrument is returned without level, limiter and fade, so it keeps the loudness it
    // has before the master stage.
    if (!only.empty()) return dry;
    double sumSq = 0;
    for (std::size_t i = 0; i < total; ++i)
        sumSq += double(dry.left[i]) * dry.left[i] + double(dry.right[i]) * dry.right[i];
    // Averages over both channels. The level is an RMS target, so loudness is matched first and
    // peaks are left to the limiter.
    double rms = std::sqrt(sumSq / double(std::max<std::size_t>(1, 2 * total)));
    if (rms > 0) {
        double g = std::pow(10.0, song.levelDb / 20.0) / rms;
        for (std::size_t i = 0; i < total; ++i) {
            dry.left[i] = float(dry.left[i] * g);
            dry.right[i] = float(dry.right[i] * g);
        }
    }
    // Comes after the gain, which may have lifted peaks above the ceiling. The fade below only
    // lowers samples, so the ceiling still holds.
    limit(dry.left, dry.right, std::pow(10.0, song.ceilingDb / 20.0));
    std::size_t fade = std::min<std::size_t>(total, kRate / 20);
    for (std::size_t i = 0; i < fade; ++i) {
        float g = float(double(i) / double(fade));
        dry.left[total - 1 - i] *= g;
        dry.right[total - 1 - i] *= g;
    }
    return dry;
}

}  // namespace synth
