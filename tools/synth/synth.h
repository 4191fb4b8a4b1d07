#pragma once
// na_synth: renders the game's sound effects (.sfx) and music (.mus) from small
// text sources. The formats are described in assets/sounds/README.md.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/wav.h"

namespace synth {

inline constexpr int kRate = 44100;

// A source error: "file:line: message".
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value over time: a start value, then ramps "-> value in seconds".
struct Curve {
    std::vector<std::pair<double, double>> points;  // (time, value), time ascending
    bool exponential = false;                       // interpolate in log space (pitches, cutoffs)

    bool set() const { return !points.empty(); }
    double at(double t) const;
    static Curve constant(double v) { return Curve{{{0.0, v}}, false}; }
};

enum class Wave { Sine, Square, Pulse, Saw, Triangle, Noise, SampleHold, Pluck, Silence };

struct Envelope {
    double attack = 0.002, decay = 0.1, sustain = 1.0, release = 0.05;
    double hold = -1.0;  // effects: time from the start to the release; <0 = attack + decay
};

struct Filter {
    Curve cutoff;  // Hz
    double q = 0.707;
};

// One layer of sound: an oscillator through envelope, filters and shapers.
struct Layer {
    Wave wave = Wave::Sine;
    Curve width = Curve::constant(0.5);              // pulse width
    Curve freq;                                      // Hz; instruments take it from the note
    Curve bend;                                      // semitones added to the pitch
    double vibRate = 0, vibDepth = 0, vibDelay = 0;  // Hz, semitones, seconds
    double jitter = 0, jitterRate = 30;              // random pitch wobble, semitones
    double fmRatio = 0;                              // phase modulation by a sine at ratio x pitch
    Curve fmIndex = Curve::constant(0);
    double noiseMix = 0;              // white noise added to the oscillator
    double unison = 1, detune = 0;    // voices, cents of spread
    double ring = 1.0, bright = 0.5;  // pluck: seconds to fall 60 dB, excitation brightness
    Envelope env;
    Filter lowpass, highpass, bandpass;
    double formantFreq = 0, formantQ = 4, formantMix = 0;  // parallel resonance
    double drive = 0, crush = 0, decimate = 0;
    double tremRate = 0, tremDepth = 0;
    double gain = 1.0, pan = 0.0;
    double start = 0.0;    // effects: onset delay in seconds
    double transpose = 0;  // semitones
    std::uint32_t seed = 1;
};

struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    double volume = 1.0;
    double pan = 0.0;
    double echoSend = 0, reverbSend = 0;
    double glide = 0;    // seconds
    double strum = 0;    // seconds between the notes of a chord
    double arpRate = 0;  // steps per arpeggio note; 0 = chords play together
    std::string arpMode = "up";
    int arpOctaves = 1;
    double velocitySense = 1.0;
};

struct Echo {
    double time = 0;  // seconds; music may give it in steps
    double steps = 0;
    double feedback = 0.3, mix = 0.0, damp = 0.3;
};

struct Reverb {
    double size = 0.5, damp = 0.5, mix = 0.0, width = 1.0;
};

// A sound effect: layers started together (each with its own onset), then the master chain.
struct Effect {
    std::vector<Layer> layers;
    double length = 0;  // seconds; 0 = until the layers and the echo have died away
    double peakDb = -3.0;
    Echo echo;
    Reverb reverb;
    Filter lowpass, highpass;
};

struct Hit {
    std::vector<int> notes;  // MIDI numbers; kits: indices into the kit's instrument list
    double velocity = 0.8;
    // Chord-relative hits (^0 = root, ^1 = next chord tone ...; ^c = the whole
    // chord) are resolved against the section's progression when rendered.
    bool relative = false;
    bool wholeChord = false;
};

// One token per step: a new hit, a continuation of the last one, or a rest.
struct Step {
    enum Kind { Continue, Rest, Strike } kind = Continue;
    Hit hit;
};

struct Phrase {
    std::string name, instrument;
    bool isKit = false;
    std::vector<Step> steps;
    int line = 0;
};

struct Kit {
    std::string name;
    std::map<char, std::string> pieces;  // letter -> instrument name
};

struct PhraseUse {
    std::string phrase;
    int transpose = 0;
    std::string instrument;  // "" = the phrase's own
};

// Chords bar by bar; a section that uses chord-relative phrases names one.
struct Progression {
    std::vector<std::pair<int, std::vector<int>>> chords;  // (length in steps, MIDI notes)
};

struct Section {
    std::string name;
    std::string progression;
    std::vector<PhraseUse> uses;
    int line = 0;
};

struct Song {
    double tempo = 120;
    int stepsPerBeat = 4;
    int beats = 4;         // per bar
    double swing = 0;      // fraction of a step by which off steps are late
    double humanize = 0;   // seconds of random timing
    double levelDb = -20;  // RMS of the whole track
    double ceilingDb = -1.5;
    double tail = 3.0;  // seconds rendered after the last step
    Echo echo;
    Reverb reverb;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Kit> kits;
    std::map<std::string, Phrase> phrases;
    std::map<std::string, Section> sections;
    std::map<std::string, Progression> progressions;
    std::vector<std::string> order;
};

struct Stereo {
    std::vector<float> left, right;
};

Effect parseEffect(const std::string& text, const std::string& file);
Song parseSong(const std::string& text, const std::string& file);

// Renders one layer as a note of the given pitch and gate (seconds) into out (mono).
// pitchHz <= 0 takes the layer's own freq curve.
void renderLayer(const Layer& layer, double pitchHz, double fromHz, double glide, double gate,
                 double velocity, std::uint32_t seed, std::vector<float>& out);
double layerLength(const Layer& layer, double gate);

std::vector<float> renderEffect(const Effect& fx);  // mono
// only: render just this instrument (a kit piece counts as itself), and
// leave the level as it comes, for checking the balance of the parts.
Stereo renderSong(const Song& song, const std::string& only = "");

void applyReverb(const Reverb& r, const std::vector<float>& inL, const std::vector<float>& inR,
                 std::vector<float>& outL, std::vector<float>& outR);
void applyEcho(const Echo& e, double seconds, const std::vector<float>& inL,
               const std::vector<float>& inR, std::vector<float>& outL, std::vector<float>& outR);

// Ogg Vorbis at a VBR quality from -0.1 to 1; false for a format it cannot take.
bool encodeOgg(const rt::WavData& wav, float quality, std::string& bytes);

}  // namespace synth
