// Oscillators, envelopes, filters and the echo and reverb. All of it is
// deterministic: noise comes from seeded generators.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth.h"

namespace synth {
namespace {

// Renders one layer of a sound into mono samples, and makes the echo and reverb for stereo
// buffers. renderLayer sizes its buffer with layerLength, then takes each sample through
// oscillator, filters, distortion and envelope in that order, with phases and filter memory
// carried from sample to sample. The random generators, filters and delay lines are local to a
// call, so calls share nothing. applyEcho and applyReverb write only the wet signal, as long as
// inL, so a tail is cut off unless the input ends in enough silence.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// SplitMix64: a counter advanced by a fixed odd step and then scrambled. Being a counter, it has
// no bad state, so seed 0 works too.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next() {
        s += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double exactly; the scale maps them to -1 inclusive up to 1
    // exclusive.
    double bipolar() { return double(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
};

// Band-limited step correction for saw and pulse edges.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // Just after the edge the correction runs from -1 at t = 0 to 0 at t = dt. Just before it,
    // below, it climbs from 0 to +1. A saw minus this meets at 0 from both sides instead of
    // jumping from +1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// Zavalishin's topology-preserving state-variable filter.
struct Svf {
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    // Leaves ic1 and ic2 alone, so the cutoff can move during a note without a click. The clamp
    // stays below half the sample rate, where tan() would blow up; q must be above zero.
    void tune(double hz, double q) {
        hz = std::clamp(hz, 10.0, 0.49 * kRate);
        double g = std::tan(std::numbers::pi * hz / kRate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns low, band (unity peak) and high outputs.
    void run(double v0, double& lp, double& bp, double& hp) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Trapezoidal integrator update: the next state mirrors the old one about the new output.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        lp = v2;
        bp = k * v1;
        hp = v0 - k * v1 - v2;
    }
};

// Zero attack or decay never reaches a division. exp(-4.6) is about 0.01, so the decay time covers
// 99% of the fall: with sustain 0.5 the level is about 0.505 when it is over.
double envelopeBeforeRelease(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    if (e.decay <= 0) return e.sustain;
    return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) * 4.6 / e.decay);
}

// Release starts from the level reached at the gate, so a note let go halfway through its attack
// fades from 0.5 and does not jump to full level. The linear factor brings the fade to exactly 0,
// which the exponential alone would not do.
double envelopeAt(const Envelope& e, double t, double gate) {
    if (t < gate) return envelopeBeforeRelease(e, t);
    double r = t - gate;
    if (r >= e.release) return 0;
    double start = envelopeBeforeRelease(e, gate);
    return start * std::exp(-r * 4.6 / e.release) * (1.0 - r / e.release);
}

}  // namespace

// Holds the first and last values outside the range of the points, which must be in ascending time
// order. Two points at the same time make a step: the later one wins, and the division below is
// never by zero.
double Curve::at(double t) const {
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (t < points[i].first) {
            const auto& [t0, v0] = points[i - 1];
            const auto& [t1, v1] = points[i];
            double f = (t - t0) / (t1 - t0);
            // Equal ratios in equal times: 100 to 400 passes 200 halfway. Both values must be
            // nonzero and of the same sign.
            if (exponential) return v0 * std::pow(v1 / v0, f);
            return v0 + (v1 - v0) * f;
        }
    }
    return points.back().second;
}

// Cuts the buffer short when the sound dies before the gate ends. After three decay times
// exp(-13.8) is about a millionth; a string is 90 dB down after 1.5 ring times. With gate 2,
// attack 0.01, decay 0.1 and no sustain, 0.31 s plus the release is rendered.
double layerLength(const Layer& l, double gate) {
    double sounding = gate;
    if (l.env.sustain <= 1e-4) sounding = std::min(gate, l.env.attack + 3.0 * l.env.decay);
    if (l.wave == Wave::Pluck) sounding = std::min(sounding, l.env.attack + 1.5 * l.ring);
    return sounding + l.env.release;
}

void renderLayer(const Layer& l, double pitchHz, double fromHz, double glide, double gate,
                 double velocity, std::uint32_t seed, std::vector<float>& out) {
    const double length = layerLength(l, gate);
    // The extra sample lets the last one fall at or past the end of the release.
    const std::size_t n = std::size_t(std::ceil(length * kRate)) + 1;
    out.assign(n, 0.0f);
    Rng rng(seed ^ l.seed);
    // A separate generator for pitch wander, so the number of noise draws does not alter it.
    Rng jitterRng(seed * 31u + l.seed + 7u);
    const int voices = std::max(1, int(l.unison));
    std::vector<double> phase(static_cast<std::size_t>(voices), 0.0);
    std::vector<double> detune(static_cast<std::size_t>(voices), 1.0);
    for (int v = 0; v < voices; ++v) {
        // Spread start phases keep the voices from peaking together at the note's start: three
        // voices begin at 0, 1/3 and 2/3 of a cycle.
        phase[std::size_t(v)] = voices > 1 ? double(v) / voices : 0.0;
        if (voices > 1) {
            // Spaces the voices evenly from -detune to +detune cents: three voices at 10 give -10,
            // 0 and +10.
            double cents = l.detune * (2.0 * v / (voices - 1) - 1.0);
            detune[std::size_t(v)] = std::pow(2.0, cents / 1200.0);
        }
    }
    const double transpose = std::pow(2.0, l.transpose / 12.0);
    const bool pitchMoves = l.bend.set() || l.vibDepth > 0 || l.jitter > 0;
    // shValue takes a draw from rng for every wave, so removing it would change all noise and
    // plucks. decimPhase starts at 1 so that the first sample is captured at once, not held at 0.
    double modPhase = 0, shValue = rng.bipolar(), heldSample = 0, decimPhase = 1;
    double jitterFrom = 0, jitterTo = jitterRng.bipolar(), jitterPhase = 0;
    Svf lp, bp, hp, formant;
    if (l.formantFreq > 0) formant.tune(l.formantFreq, l.formantQ);

    // Plucked string: a delay line a period long, excited with filtered noise.
    std::vector<double> line;
    std::size_t writePos = 0;
    double plucked0 = 0, loopGain = 1, stretch = 0.5;
    if (l.wave == Wave::Pluck) {
        double f0 = (l.freq.set() ? l.freq.at(0) : pitchHz) * transpose;
        f0 = std::clamp(f0, 20.0, 8000.0);
        double period = kRate / f0;
        // Room for the period of the lowest allowed f0, 20 Hz, plus a margin for interpolation.
        line.assign(std::size_t(kRate / 20.0) + 8, 0.0);
        std::size_t fill = std::size_t(period);
        double smooth = 0, mean = 0, coeff = 0.15 + 0.85 * l.bright;
        for (std::size_t i = 0; i < fill; ++i) {
            // One-pole low-pass on the burst: bright 1 passes the noise unchanged, lower values
            // dull the attack.
            smooth += coeff * (rng.bipolar() - smooth);
            line[i] = smooth;
            mean += smooth;
        }
        mean /= double(std::max<std::size_t>(fill, 1));
        // An offset would pass the loop's averaging untouched and fade only with loopGain, so it
        // is removed first.
        for (std::size_t i = 0; i < fill; ++i) line[i] -= mean;
        writePos = fill;
        // The loop runs f0 times a second, so ring * f0 trips multiply up to 0.001, or -60 dB. At
        // ring 2 and 100 Hz that is 200 trips of about 0.966 each.
        loopGain = std::pow(10.0, -3.0 / (l.ring * f0));
        stretch = 0.5 - 0.4 * l.bright;
    }

    double cutLp = 0, cutHp = 0, cutBp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // A layer with its own freq (a drum, say) ignores the note.
        double f = l.freq.set() ? l.freq.at(t) : (pitchHz > 0 ? pitchHz : 440.0);
        // Glides by equal ratios, so the pitch moves evenly to the ear: 220 to 440 passes 311 Hz
        // halfway.
        if (!l.freq.set() && pitchHz > 0 && fromHz > 0 && glide > 0 && t < glide)
            f = fromHz * std::pow(pitchHz / fromHz, t / glide);
        f *= transpose;
        if (pitchMoves) {
            double semis = l.bend.at(t);
            if (l.vibDepth > 0 && t > l.vibDelay) {
                double fadeIn = std::min(1.0, (t - l.vibDelay) / 0.15);
                // Time counts from vibDelay, so the sine starts at zero and the pitch does not
                // jump.
                semis += l.vibDepth * fadeIn * std::sin(kTwoPi * l.vibRate * (t - l.vibDelay));
            }
            if (l.jitter > 0) {
                jitterPhase += l.jitterRate / kRate;
                if (jitterPhase >= 1) {
                    jitterPhase -= 1;
                    jitterFrom = jitterTo;
                    jitterTo = jitterRng.bipolar();
                }
                // Straight lines between random targets, jitterRate of them a second. The first
                // line starts at 0, so the note begins in tune.
                semis += l.jitter * (jitterFrom + (jitterTo - jitterFrom) * jitterPhase);
            }
            f *= std::exp2(semis / 12.0);
        }
        f = std::clamp(f, 1.0, 0.45 * kRate);
        const double dt = f / kRate;

        double pm = 0;
        if (l.fmRatio > 0) {
            modPhase += dt * l.fmRatio;
            modPhase -= std::floor(modPhase);
            // fmIndex is in radians; dividing by two pi turns it into cycles, the unit of phase.
            pm = l.fmIndex.at(t) * std::sin(kTwoPi * modPhase) / kTwoPi;
        }
        const double width = l.wave == Wave::Pulse ? l.width.at(t) : 0.5;

        double x = 0;
        if (l.wave == Wave::Pluck) {
            // The loop filter itself delays by stretch samples, so the read distance is shortened
            // by as much: a period of 100 with stretch 0.5 reads 99.5 back. The minimum of 2 keeps
            // both interpolated samples among those already written.
            double delay = std::clamp(kRate / f - stretch, 2.0, double(line.size() - 3));
            double readPos = double(writePos) - delay;
            while (readPos < 0) readPos += double(line.size());
            std::size_t a = std::size_t(readPos) % line.size();
            std::size_t b = (a + 1) % line.size();
            double frac = readPos - std::floor(readPos);
            double y = line[a] + (line[b] - line[a]) * frac;
            // Averaging two neighbouring samples takes more from the highs on each trip, so the
            // string mellows as it rings. plucked0 must hold the unfiltered y.
            double filtered = loopGain * ((1.0 - stretch) * y + stretch * plucked0);
            plucked0 = y;
            line[writePos] = filtered;
            writePos = (writePos + 1) % line.size();
            x = y;
        } else if (l.wave == Wave::Noise) {
            x = rng.bipolar();
        } else if (l.wave == Wave::SampleHold) {
            // One new random value per cycle, so the pitch sets how bright the noise is.
            phase[0] += dt;
            if (phase[0] >= 1) {
                phase[0] -= std::floor(phase[0]);
                shValue = rng.bipolar();
            }
            x = shValue;
        } else if (l.wave != Wave::Silence) {
            for (int v = 0; v < voices; ++v) {
                double& p = phase[std::size_t(v)];
                double vdt = dt * detune[std::size_t(v)];
                double ph = p + pm;
                // Phase modulation can push ph either way by more than a cycle; the shapes below
                // need 0 to 1.
                ph -= std::floor(ph);
                double s = 0;
                switch (l.wave) {
                    case Wave::Sine:
                        s = std::sin(kTwoPi * ph);
                        break;
                    case Wave::Saw:
                        s = 2.0 * ph - 1.0 - polyBlep(ph, vdt);
                        break;
                    case Wave::Square:
                    case Wave::Pulse: {
                        s = ph < width ? 1.0 : -1.0;
                        s += polyBlep(ph, vdt);
                        // Moves the falling edge to phase 0 so polyBlep can be reused: at width
                        // 0.25, ph 0.25 gives q = 1, which wraps to 0.
                        double q = ph + 1.0 - width;
                        s -= polyBlep(q - std::floor(q), vdt);
                        break;
                    }
                    case Wave::Triangle:
                        s = 4.0 * std::fabs(ph - 0.5) - 1.0;
                        break;
                    default:
                        break;
                }
                x += s;
                p += vdt;
                p -= std::floor(p);
            }
            // Detuned voices add in power, not amplitude, so four voices are divided by 2.
            if (voices > 1) x /= std::sqrt(double(voices));
        }
        if (l.noiseMix > 0) x += l.noiseMix * rng.bipolar();

        // Retunes every 16 samples, and only on a change, because tan() is costly. Sample 0 is
        // included, so tuning comes before the first run.
        if ((i & 15) == 0) {
            if (l.highpass.cutoff.set()) {
                double c = l.highpass.cutoff.at(t);
                if (c != cutHp) hp.tune(cutHp = c, l.highpass.q);
            }
            if (l.bandpass.cutoff.set()) {
                double c = l.bandpass.cutoff.at(t);
                if (c != cutBp) bp.tune(cutBp = c, l.bandpass.q);
            }
            if (l.lowpass.cutoff.set()) {
                double c = l.lowpass.cutoff.at(t);
                if (c != cutLp) lp.tune(cutLp = c, l.lowpass.q);
            }
        }
        double lo, band, hi;
        if (l.highpass.cutoff.set()) {
            hp.run(x, lo, band, hi);
            x = hi;
        }
        if (l.bandpass.cutoff.set()) {
            bp.run(x, lo, band, hi);
            x = band;
        }
        if (l.lowpass.cutoff.set()) {
            lp.run(x, lo, band, hi);
            x = lo;
        }
        if (l.formantFreq > 0) {
            formant.run(x, lo, band, hi);
            x += l.formantMix * band;
        }
        // Dividing by tanh(1 + drive) keeps an input of 1 at 1 for any drive.
        if (l.drive > 0) x = std::tanh(x * (1.0 + l.drive)) / std::tanh(1.0 + l.drive);
        if (l.crush > 0) {
            // crush counts bits, sign included: 4 gives 8 steps per unit.
            double levels = std::exp2(l.crush - 1.0);
            x = std::round(x * levels) / levels;
        }
        if (l.decimate > 0) {
            decimPhase += l.decimate / kRate;
            if (decimPhase >= 1) {
                decimPhase -= 1;
                heldSample = x;
            }
            x = heldSample;
        }
        // The envelope comes last, so filter ringing and held samples fade with the note.
        double g = envelopeAt(l.env, t, gate) * l.gain * velocity;
        if (l.tremDepth > 0)
            g *= 1.0 - l.tremDepth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremRate * t));
        out[i] = float(x * g);
    }
}

void applyEcho(const Echo& e, double seconds, const std::vector<float>& inL,
               const std::vector<float>& inR, std::vector<float>& outL, std::vector<float>& outR) {
    const std::size_t n = inL.size();
    outL.assign(n, 0.0f);
    outR.assign(n, 0.0f);
    // At least one sample, or the modulo below would divide by zero.
    std::size_t d = std::max<std::size_t>(1, std::size_t(seconds * kRate));
    std::vector<double> bufL(d, 0.0), bufR(d, 0.0);
    double dampL = 0, dampR = 0;
    // damp 0 gives c = 1, no filtering; damp 1 gives 0.15, a dull repeat.
    const double c = 1.0 - e.damp * 0.85;
    for (std::size_t i = 0; i < n; ++i) {
        // Slot k was written d samples ago, so it is read before being overwritten.
        std::size_t k = i % d;
        double yL = bufL[k], yR = bufR[k];
        dampL += c * (yR - dampL);  // ping-pong: each side feeds the other
        dampR += c * (yL - dampR);
        bufL[k] = inL[i] + e.feedback * dampL;
        bufR[k] = inR[i] + e.feedback * dampR;
        outL[i] = float(yL);
        outR[i] = float(yR);
    }
}

namespace {
// A delay with a low-pass in its feedback, so highs die sooner than lows. buf must not be empty.
struct Comb {
    std::vector<double> buf;
    std::size_t pos = 0;
    double store = 0;
    double run(double x, double feedback, double damp) {
        double y = buf[pos];
        store = y * (1.0 - damp) + store * damp;
        buf[pos] = x + store * feedback;
        pos = (pos + 1) % buf.size();
        return y;
    }
};
// Thickens the echoes: an impulse comes out as -1 at once, then 1, 0.5, 0.25 and so on, one delay
// apart.
struct Allpass {
    std::vector<double> buf;
    std::size_t pos = 0;
    double run(double x) {
        double b = buf[pos];
        buf[pos] = x + b * 0.5;
        pos = (pos + 1) % buf.size();
        return b - x;
    }
};
}  // namespace

void applyReverb(const Reverb& r, const std::vector<float>& inL, const std::vector<float>& inR,
                 std::vector<float>& outL, std::vector<float>& outR) {
    // Schroeder-Moorer network with the well-known tunings, spread for stereo.
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[] = {556, 441, 341, 225};
    const int spread = 23;
    std::vector<Comb> cl, cr;
    std::vector<Allpass> al, ar;
    for (int c : kCombs) {
        cl.push_back({std::vector<double>(std::size_t(c), 0.0)});
        // Slightly longer delays on the right make the two tails differ, though both are fed the
        // same mono sum.
        cr.push_back({std::vector<double>(std::size_t(c + spread), 0.0)});
    }
    for (int a : kAllpasses) {
        al.push_back({std::vector<double>(std::size_t(a), 0.0)});
        ar.push_back({std::vector<double>(std::size_t(a + spread), 0.0)});
    }
    // Size 1 gives 0.98. Feedback has to stay below 1 or the tail would never die.
    const double feedback = 0.7 + 0.28 * r.size;
    const double damp = 0.4 * r.damp;
    // Width 1 keeps the sides apart (1 and 0); width 0 mixes them equally (0.5 and 0.5) into mono.
    const double wet1 = 0.5 * (1.0 + r.width), wet2 = 0.5 * (1.0 - r.width);
    const std::size_t n = inL.size();
    outL.assign(n, 0.0f);
    outR.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // Eight parallel combs with strong feedback build up a large sum, so the input is scaled
        // well down.
        double x = 0.015 * (double(inL[i]) + double(inR[i]));
        double l = 0, rr = 0;
        for (std::size_t c = 0; c < cl.size(); ++c) {
            l += cl[c].run(x, feedback, damp);
            rr += cr[c].run(x, feedback, damp);
        }
        for (std::size_t a = 0; a < al.size(); ++a) {
            l = al[a].run(l);
            rr = ar[a].run(rr);
        }
        outL[i] = float(l * wet1 + rr * wet2);
        outR[i] = float(rr * wet1 + l * wet2);
    }
}

}  // namespace synth
