// Reads the .sfx and .mus text formats. Every mistake is an error with the
// file and line, so a typo never renders silently wrong.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "synth.h"

namespace synth {
namespace {

// One source line cut into words. The number counts from 1 and tokens is never empty, because
// splitLines drops lines without words. That is why the parsers may read tokens[0] without a
// check.
struct Line {
    int number;
    std::vector<std::string> tokens;
};

// Blank and comment-only lines give no entry but still advance the count, so the numbers in error
// messages match the text as an editor shows it.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        // A comment is a '#' that starts a word, so sharps (F#4) survive.
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
                // Cutting the string here makes "C4 # low" into "C4 ". The loop has to stop at
                // once, as everything behind the mark is gone.
                raw.resize(i);
                break;
            }
        // Extraction with >> splits at any run of whitespace, so tabs, indentation and a carriage
        // return at the line end never reach a token.
        std::istringstream words(raw);
        Line l{n, {}};
        std::string w;
        while (words >> w) l.tokens.push_back(w);
        if (!l.tokens.empty()) lines.push_back(std::move(l));
    }
    return lines;
}

// Works on a copy, so callers keep the user's spelling for error messages. The cast is needed
// because tolower is undefined for negative char values, which non-ASCII bytes can give.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A cursor over the tokens of one line. It keeps references to the file name and the line, so both
// must outlive it; the parsers build a new one for each line inside their loops. Reading past the
// end or out of range throws through fail, so a caller never has to test a returned value for
// failure.
class Reader {
  public:
    Reader(const std::string& file, const Line& line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& msg) const {
        // The message takes the form "file:line: text". Since this never returns, functions such
        // as parseWave can end in a call to fail without a return value.
        throw SourceError(file_ + ":" + std::to_string(line_.number) + ": " + msg);
    }
    bool done() const { return pos_ >= line_.tokens.size(); }
    // At the end of the line this gives an empty string instead of failing, so optional words can
    // be tested without asking done() first. The empty string is static because a reference to it
    // is returned.
    const std::string& peek() const {
        static const std::string none;
        return done() ? none : line_.tokens[pos_];
    }
    // Consumes one token. On a line that holds just "tempo" it reports that 'tempo' needs more
    // values.
    std::string word() {
        if (done()) fail("'" + line_.tokens[0] + "' needs more values");
        return line_.tokens[pos_++];
    }
    // Numbers may carry a unit: 10ms, 8k (x1000), -6db (to a linear gain).
    double number() {
        // The original spelling is kept in w for the error message, while l loses its unit. "ms"
        // must be tested before the plain "s", or "10ms" would be cut to "10m" and rejected. The
        // size tests leave at least one character to convert. So "10ms" gives 0.01, "8k" gives
        // 8000 and "2s" gives 2.
        std::string w = word();
        std::string l = lower(w);
        double scale = 1.0;
        bool db = false;
        if (l.size() > 2 && l.ends_with("ms")) {
            scale = 0.001;
            l.resize(l.size() - 2);
        } else if (l.size() > 2 && l.ends_with("db")) {
            db = true;
            l.resize(l.size() - 2);
        } else if (l.size() > 1 && l.back() == 'k') {
            scale = 1000.0;
            l.pop_back();
        } else if (l.size() > 1 && l.back() == 's') {
            l.pop_back();
        }
        // stod stops at the first character it cannot use, so "12x" converts but uses just 2 of 3
        // characters. Comparing used with the full length catches that, and a failed conversion
        // leaves used at 0, which never equals the length of a token. stod also accepts "inf" and
        // "nan", hence the test for a finite value.
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(l, &used);
        } catch (...) {
            used = 0;
        }
        if (used != l.size() || !std::isfinite(v)) fail("'" + w + "' is not a number");
        // Decibels become a factor by 10^(v/20), so "-6db" returns about 0.501 and "0db" returns
        // 1. Callers that check a range see this factor, not the decibel figure.
        return db ? std::pow(10.0, v / 20.0) : v * scale;
    }
    // Units still apply here: "1k" is the whole number 1000, while "500ms" is 0.5 and fails. "2.0"
    // is accepted because the value is tested, not the spelling.
    int integer() {
        double v = number();
        if (v != std::floor(v)) fail("expected a whole number");
        return int(v);
    }
    // Both limits are inclusive and are compared after the unit has been applied, so "500ms" is
    // checked as 0.5 and the message shows that converted value too.
    double number(double lo, double hi) {
        double v = number();
        if (v < lo || v > hi)
            fail("value " + std::to_string(v) + " outside " + std::to_string(lo) + " .. " +
                 std::to_string(hi));
        return v;
    }
    // Reads a start value and then any number of ramps, storing points as (absolute seconds,
    // value). "200 -> 800 in 0.5 -> 400 in 1" gives (0, 200), (0.5, 800) and (1.5, 400). Reading
    // stops at the first token that is not an arrow, so options may follow on the same line.
    Curve curve(bool exponential, double lo, double hi) {
        Curve c;
        c.exponential = exponential;
        double t = 0;
        c.points.push_back({0.0, number(lo, hi)});
        while (peek() == "->") {
            ++pos_;
            double v = number(lo, hi);
            if (lower(word()) != "in") fail("a ramp reads '-> VALUE in SECONDS'");
            double dt = number(0, 600);
            // Durations are relative to the previous point and cannot be negative, so the summed
            // times never run backwards. A duration of 0 puts two points at the same time.
            t += dt;
            c.points.push_back({t, v});
        }
        // An exponential curve works with ratios, which zero or negative values do not allow. The
        // present callers already pass lower limits of 1 or 10, so this matters when a new caller
        // passes a limit of 0 or less.
        if (exponential)
            for (auto& p : c.points)
                if (p.second <= 0) fail("pitches and cutoffs must be above 0");
        return c;
    }
    // Called after the last expected value, so that a surplus or misspelled word at the end of a
    // line is an error instead of being ignored.
    void end() const {
        if (!done()) fail("unexpected '" + peek() + "'");
    }

  private:
    const std::string& file_;
    const Line& line_;
    // Starts at 1 because token 0 is the keyword, which the parsers read directly from the line.
    std::size_t pos_ = 1;
};

// "peak -3" and "peak -3db" both mean -3 dB.
double decibels(Reader& r) {
    // The suffix has to be looked at before number() consumes the token. For "-3db" number()
    // returns the factor 0.708, and the logarithm below turns it back into -3; a plain "-3" is
    // already in decibels. Zero is the highest level accepted.
    bool suffixed = lower(r.peek()).ends_with("db");
    double v = r.number();
    if (suffixed) v = 20.0 * std::log10(v);
    if (v > 0) r.fail("levels are given in dB below full scale");
    return v;
}

// Matching ignores case. Pluck can be chosen here or with the "pluck" setting, which also reads
// its options.
Wave parseWave(Reader& r) {
    std::string w = lower(r.word());
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "pulse") return Wave::Pulse;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle" || w == "tri") return Wave::Triangle;
    if (w == "noise") return Wave::Noise;
    if (w == "snh" || w == "samplehold") return Wave::SampleHold;
    if (w == "pluck") return Wave::Pluck;
    if (w == "none" || w == "silence") return Wave::Silence;
    r.fail("unknown wave '" + w + "' (sine square pulse saw triangle noise snh pluck)");
}

// The cutoff comes first and is required; options follow it. The function reads to the end of the
// line, and an option that is left out keeps the value already in f. It serves single layers as
// well as the master filters of an effect.
void parseFilter(Reader& r, Filter& f) {
    f.cutoff = r.curve(true, 10, 22000);
    while (!r.done()) {
        std::string k = lower(r.word());
        if (k == "q")
            f.q = r.number(0.1, 40);
        else
            r.fail("unknown filter option '" + k + "'");
    }
}

// Settings of one layer; false when the keyword is not a layer setting.
bool parseLayerKey(const std::string& key, Reader& r, Layer& l) {
    if (key == "wave") {
        l.wave = parseWave(r);
        // The width may share a line with the wave, as in "wave pulse width 0.25". Peeking leaves
        // any other word in place, so that end() below rejects it.
        if (!r.done() && lower(r.peek()) == "width") {
            r.word();
            l.width = r.curve(false, 0.01, 0.99);
        }
    } else if (key == "width") {
        l.width = r.curve(false, 0.01, 0.99);
    } else if (key == "freq") {
        l.freq = r.curve(true, 1, 22000);
    } else if (key == "bend") {
        // Bend is read as a linear curve because, unlike a frequency, it may be zero or negative.
        l.bend = r.curve(false, -96, 96);
    } else if (key == "vibrato") {
        l.vibRate = r.number(0, 100);
        l.vibDepth = r.number(0, 24);
        // The delay is optional, but when anything follows the depth it must be the word "delay"
        // with a value.
        if (!r.done()) {
            if (lower(r.word()) != "delay") r.fail("vibrato RATE DEPTH [delay SECONDS]");
            l.vibDelay = r.number(0, 60);
        }
    } else if (key == "jitter") {
        l.jitter = r.number(0, 24);
        if (!r.done()) {
            if (lower(r.word()) != "rate") r.fail("jitter DEPTH [rate HZ]");
            l.jitterRate = r.number(0.1, 5000);
        }
    } else if (key == "fm") {
        // The ratio is one fixed number while the index is a curve, so "fm 2 5 -> 0 in 0.3" lets
        // the index fall over time.
        l.fmRatio = r.number(0.01, 64);
        l.fmIndex = r.curve(false, 0, 100);
    } else if (key == "noise") {
        l.noiseMix = r.number(0, 4);
    } else if (key == "unison") {
        // Both the voice count and the detune value are required. integer() has no limits of its
        // own, so the count is checked by hand.
        l.unison = r.integer();
        if (l.unison < 1 || l.unison > 16) r.fail("unison takes 1 to 16 voices");
        l.detune = r.number(0, 100);
    } else if (key == "pluck") {
        // This setting picks the wave by itself, so no "wave pluck" line is needed. A later "wave"
        // line replaces the choice, since the last one read wins.
        l.wave = Wave::Pluck;
        while (!r.done()) {
            std::string k = lower(r.word());
            if (k == "ring")
                l.ring = r.number(0.01, 30);
            else if (k == "bright")
                l.bright = r.number(0, 1);
            else
                r.fail("pluck [ring SECONDS] [bright 0..1]");
        }
    } else if (key == "env") {
        // The parts may come in any order, and those left out keep their values. Sustain is a
        // level from 0 to 1, so "-6db" works there; the others are times and may use ms. Hold can
        // be 0 but not negative, and renderEffect takes a hold of 0 or more as the length of the
        // gate in place of attack plus decay.
        while (!r.done()) {
            std::string k = lower(r.word());
            if (k == "attack")
                l.env.attack = r.number(0, 60);
            else if (k == "decay")
                l.env.decay = r.number(0, 60);
            else if (k == "sustain")
                l.env.sustain = r.number(0, 1);
            else if (k == "release")
                l.env.release = r.number(0, 60);
            else if (k == "hold")
                l.env.hold = r.number(0, 600);
            else
                r.fail("env takes attack, decay, sustain, release, hold");
        }
    } else if (key == "lowpass") {
        parseFilter(r, l.lowpass);
    } else if (key == "highpass") {
        parseFilter(r, l.highpass);
    } else if (key == "bandpass") {
        parseFilter(r, l.bandpass);
    } else if (key == "formant") {
        l.formantFreq = r.number(20, 20000);
        while (!r.done()) {
            std::string k = lower(r.word());
            if (k == "q")
                l.formantQ = r.number(0.1, 40);
            else if (k == "mix")
                l.formantMix = r.number(0, 20);
            else
                r.fail("formant HZ [q Q] [mix M]");
        }
        // A mix still at zero after the options becomes 1, so naming just a frequency is enough to
        // switch the formant on. An explicit "mix 0" ends up as 1 as well.
        if (l.formantMix == 0) l.formantMix = 1;
    } else if (key == "drive") {
        l.drive = r.number(0, 100);
    } else if (key == "crush") {
        l.crush = r.number(1, 16);
    } else if (key == "decimate") {
        l.decimate = r.number(100, 44100);
    } else if (key == "tremolo") {
        l.tremRate = r.number(0, 1000);
        l.tremDepth = r.number(0, 1);
    } else if (key == "gain") {
        // A factor, not decibels, unless the unit is written: "gain -6db" stores about 0.501. The
        // upper limit of 16 is roughly +24 dB.
        l.gain = r.number(0, 16);
    } else if (key == "pan") {
        l.pan = r.number(-1, 1);
    } else if (key == "start") {
        // Seconds by which this layer starts after the note or effect does. The renderers add it
        // to the position in the output buffer.
        l.start = r.number(0, 60);
    } else if (key == "transpose") {
        l.transpose = r.number(-48, 48);
    } else if (key == "octave") {
        // Writes the same field as "transpose", in semitones, so "octave -1" stores -12 and the
        // later of the two settings wins.
        l.transpose = 12.0 * r.integer();
    } else if (key == "seed") {
        // Replaces the seed derived from the file name. The cast wraps negative numbers, so -1
        // becomes 4294967295.
        l.seed = std::uint32_t(r.integer());
    } else {
        // Nothing has been read from the line at this point, so the caller can word its own error
        // for an unknown key. Bad values for a known key have already thrown.
        return false;
    }
    // Covers all the settings above, so callers must not expect anything left on the line after a
    // true result.
    r.end();
    return true;
}

// The flag picks the unit of the delay: effects give "time" in seconds, songs give "steps" so that
// the echo follows the tempo. The key of the other kind falls through to the error. Feedback stops
// at 0.95 because repeats must die away, and renderEffect divides by its logarithm, which is 0 at
// 1. The loop uses up the whole line.
void parseEcho(Reader& r, Echo& e, bool steps) {
    while (!r.done()) {
        std::string k = lower(r.word());
        if (k == "time" && !steps)
            e.time = r.number(0.001, 4);
        else if (k == "steps" && steps)
            e.steps = r.number(0.25, 64);
        else if (k == "feedback")
            e.feedback = r.number(0, 0.95);
        else if (k == "mix")
            e.mix = r.number(0, 1);
        else if (k == "damp")
            e.damp = r.number(0, 1);
        else
            r.fail(steps ? "echo steps N feedback F [damp D]"
                         : "echo time S feedback F mix M [damp D]");
    }
}

// The options come in any order, and those left out keep their values. As in parseEcho, the loop
// uses up the whole line.
void parseReverb(Reader& r, Reverb& v) {
    while (!r.done()) {
        std::string k = lower(r.word());
        if (k == "size")
            v.size = r.number(0, 1);
        else if (k == "damp")
            v.damp = r.number(0, 1);
        else if (k == "mix")
            v.mix = r.number(0, 1);
        else if (k == "width")
            v.width = r.number(0, 1);
        else
            r.fail("reverb takes size, damp, mix, width");
    }
}

// Mixes in one byte at a time by xor and multiplication, wrapping at 32 bits. The same name gives
// the same seed on every run, so random parts of a sound can be repeated; renaming the file
// changes the default seeds. The cast to an unsigned byte gives non-ASCII names the same result
// whether char is signed or not.
std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

// Reads a letter, an optional accidental and an octave from position i, and leaves i just behind
// them so the caller can handle a ":chord" part. F#4 is 5 for F, plus 1, plus 12 * (4 + 1), which
// makes 66. C4 is 60 and A4 is 69, the MIDI numbering that noteHz expects.
int noteNumber(const std::string& tok, std::size_t& i, const Reader& r) {
    static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // If the token is empty, this reads the string's terminating zero, which fails the letter test
    // below with the usual message.
    char c = char(std::toupper(static_cast<unsigned char>(tok[i])));
    if (c < 'A' || c > 'G') r.fail("'" + tok + "' is not a note (like C4, F#3, Bb2)");
    int pc = kPitch[c - 'A'];
    ++i;
    // The flat sign must be a lower-case b, while the note letter may have either case: Bb2 is 11
    // - 1 + 36 = 46. The pitch may leave the range 0 to 11 here; Cb4 gives -1 + 60 = 59, the same
    // as B3.
    if (i < tok.size() && (tok[i] == '#' || tok[i] == 'b')) pc += tok[i++] == '#' ? 1 : -1;
    bool neg = i < tok.size() && tok[i] == '-';
    if (neg) ++i;
    if (i >= tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i])))
        r.fail("'" + tok + "' needs an octave number");
    // Just one octave digit is read, after an optional minus, so C-1 is 0. In "C10" the last 0 is
    // left over, and both callers reject it as an unexpected rest.
    int oct = tok[i++] - '0';
    return 12 * ((neg ? -oct : oct) + 1) + pc;
}

// Semitones above the root for each chord name. Offsets above 12 reach into the next octave, like
// the 14 in add9. The table is built on the first call and then shared. Names are looked up as
// written, so "Maj" is not found.
const std::map<std::string, std::vector<int>>& chordTable() {
    static const std::map<std::string, std::vector<int>> t = {
        {"maj", {0, 4, 7}},       {"min", {0, 3, 7}},        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},   {"min7", {0, 3, 7, 10}},
        {"m7", {0, 3, 7, 10}},    {"dim", {0, 3, 6}},        {"aug", {0, 4, 8}},
        {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},       {"5", {0, 7}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},      {"add9", {0, 4, 7, 14}},
        {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"oct", {0, 12}},
        {"m7b5", {0, 3, 6, 10}},  {"dim7", {0, 3, 6, 9}},
    };
    return t;
}

// Strips the accent marks from the caller's token and returns the velocity: 1.0 for '!', 0.55 for
// '?', 0.8 without a mark. Marks are taken from the end, so the leftmost one decides: "C4!?" gives
// 1.0.
double velocityOf(std::string& tok) {
    double v = 0.8;
    while (!tok.empty() && (tok.back() == '!' || tok.back() == '?')) {
        v = tok.back() == '!' ? 1.0 : 0.55;
        tok.pop_back();
    }
    return v;
}

// Turns one token into one step: "." returns an untouched Step, "-" a rest, and anything else a
// strike whose parts are joined by "+". With a kit the characters name pieces, and the stored
// numbers are indexes into pieceNames, not pitches. tok is a copy because velocityOf shortens it.
Step parseStep(std::string tok, const Reader& r, const Kit* kit, const Song& song,
               std::vector<std::string>& pieceNames) {
    Step s;
    if (tok == ".") return s;
    if (tok == "-") {
        s.kind = Step::Rest;
        return s;
    }
    s.kind = Step::Strike;
    // This has to come before the token is split, since the marks apply to the whole strike and
    // noteNumber would not accept them.
    s.hit.velocity = velocityOf(tok);
    if (tok.empty()) r.fail("an accent needs a note");
    std::stringstream parts(tok);
    std::string part;
    // "C4+E4" yields two parts that sound together. A leading or doubled "+" yields an empty part,
    // which is an error.
    while (std::getline(parts, part, '+')) {
        if (part.empty()) r.fail("'" + tok + "': empty part");
        if (kit) {
            // Each character is a piece of its own, so "kh" strikes k and h together without a
            // "+".
            for (char c : part) {
                auto it = kit->pieces.find(c);
                if (it == kit->pieces.end())
                    r.fail(std::string("kit '") + kit->name + "' has no piece '" + c + "'");
                // Names are numbered by first use within the phrase. If k and h stand for
                // different instruments, "k" followed by "kh" stores 0 and then 0, 1. Two letters
                // for the same instrument share one number.
                auto at = std::find(pieceNames.begin(), pieceNames.end(), it->second);
                if (at == pieceNames.end()) {
                    pieceNames.push_back(it->second);
                    // Adding an element may move the vector's storage, so the iterator is taken
                    // again.
                    at = pieceNames.end() - 1;
                }
                // This index is provisional. The pass at the end of parseSong replaces it with the
                // position of the instrument.
                s.hit.notes.push_back(int(at - pieceNames.begin()));
            }
            continue;
        }
        // A chord tone has no pitch yet. The flag tells renderSong to look it up in the chord that
        // sounds at that step.
        if (part[0] == '^') {
            s.hit.relative = true;
            // "^c" stands for the complete chord and stores no number; renderSong then takes its
            // notes from the progression alone.
            if (part == "^c") {
                s.hit.wholeChord = true;
                continue;
            }
            try {
                std::size_t used = 0;
                // The count of used characters leaves out the "^", hence the 1 added below. "^-1"
                // uses 2 of 3 characters and passes; "^2x" uses 1 and is thrown into the same
                // handler as text that is no number.
                s.hit.notes.push_back(std::stoi(part.substr(1), &used));
                if (used + 1 != part.size()) throw 0;
            } catch (...) {
                r.fail("'" + part + "' is not a chord tone (like ^0, ^2, ^-1, ^c)");
            }
            continue;
        }
        if (s.hit.relative) r.fail("'" + tok + "' mixes chord tones and notes");
        std::size_t i = 0;
        // noteNumber moves i behind the octave, and what follows decides: nothing means a single
        // note, a colon means a chord. "C4:maj" adds 60, 64 and 67.
        int root = noteNumber(part, i, r);
        if (i == part.size()) {
            s.hit.notes.push_back(root);
        } else if (part[i] == ':') {
            auto it = chordTable().find(part.substr(i + 1));
            if (it == chordTable().end()) r.fail("unknown chord '" + part.substr(i + 1) + "'");
            for (int iv : it->second) s.hit.notes.push_back(root + iv);
        } else {
            r.fail("'" + part + "' is not a note");
        }
    }
    (void)song;
    return s;
}

}  // namespace

// Works as a small state machine. Settings belong to the whole effect until "voice" or "layer"
// opens a layer, then to the newest layer until "master" switches back. Conditions on the effect
// as a whole are tested after the last line.
Effect parseEffect(const std::string& text, const std::string& file) {
    Effect fx;
    std::vector<Line> lines = splitLines(text);
    bool inVoice = false;
    std::uint32_t seed = hashName(file);
    for (const Line& line : lines) {
        Reader r(file, line);
        std::string key = lower(line.tokens[0]);
        if (key == "voice" || key == "layer") {
            fx.layers.emplace_back();
            // The size is read after the new layer has been added, so the first one gets seed +
            // 7919 and the next seed + 15838. Layers thus differ by default, while a "seed" line
            // can still replace the value.
            fx.layers.back().seed = seed + std::uint32_t(fx.layers.size()) * 7919u;
            inVoice = true;
            continue;  // the rest of the line is the voice's name
        }
        if (key == "master") {
            inVoice = false;
            r.end();
            continue;
        }
        // Must come before the master settings, because keys like "lowpass" exist in both places
        // and here mean the layer's own filter.
        if (inVoice) {
            if (!parseLayerKey(key, r, fx.layers.back()))
                r.fail("unknown voice setting '" + key + "'");
            continue;
        }
        if (key == "length") {
            // Optional. With a length, renderEffect pads or cuts to it exactly; without one it
            // trims the quiet end.
            fx.length = r.number(0.01, 30);
        } else if (key == "peak") {
            fx.peakDb = decibels(r);
        } else if (key == "echo") {
            parseEcho(r, fx.echo, false);
        } else if (key == "reverb") {
            parseReverb(r, fx.reverb);
        } else if (key == "lowpass") {
            parseFilter(r, fx.lowpass);
        } else if (key == "highpass") {
            parseFilter(r, fx.highpass);
        } else {
            r.fail("unknown setting '" + key + "' (voices start with 'voice')");
        }
        r.end();
    }
    if (fx.layers.empty()) throw SourceError(file + ": no voice");
    // An effect has no notes to supply a pitch, and renderEffect passes -1 in its place, so each
    // layer needs its own frequency unless it is noise or silence. Song instruments are not held
    // to this, as their notes carry the pitch.
    for (const Layer& l : fx.layers)
        if (!l.freq.set() && l.wave != Wave::Noise && l.wave != Wave::Silence)
            throw SourceError(file + ": every pitched voice needs a freq");
    return fx;
}

// Lines are read once, with block telling what the current one belongs to; instruments, kits and
// phrases stay open until "end". A phrase needs its instrument or kit defined above it, while
// sections, kit pieces and the song order are checked after the loop and may refer to names
// defined further down.
Song parseSong(const std::string& text, const std::string& file) {
    Song song;
    std::vector<Line> lines = splitLines(text);
    std::uint32_t seed = hashName(file);
    enum class Block { None, Instrument, Kit, Phrase } block = Block::None;
    // Each of these points into song and is used just until the "end" of its block. No instrument,
    // kit or phrase is added while a block is open.
    Instrument* inst = nullptr;
    Kit* kit = nullptr;
    Phrase* phrase = nullptr;
    std::vector<std::string> pieceNames;  // per kit phrase, order of first use
    // Keeps the piece names of every finished phrase, because pieceNames is cleared and used again
    // by the next one.
    std::map<std::string, std::vector<std::string>> phrasePieces;
    // Sections in file order with their line numbers, kept so that errors found after the loop can
    // still point to the right line.
    std::vector<std::pair<int, Section>> pendingSections;

    for (const Line& line : lines) {
        Reader r(file, line);
        std::string key = lower(line.tokens[0]);
        // Tested before the block contents, so "end" closes a block of any kind and cannot be read
        // as a step or a setting. Outside a block it is an unknown setting.
        if (block != Block::None && key == "end") {
            r.end();
            if (block == Block::Phrase) phrasePieces[phrase->name] = pieceNames;
            if (block == Block::Instrument && inst->layers.empty())
                r.fail("instrument without a layer");
            block = Block::None;
            continue;
        }
        if (block == Block::Instrument) {
            if (key == "layer") {
                inst->layers.emplace_back();
                inst->layers.back().seed = seed ^ (std::uint32_t(inst->layers.size()) * 104729u);
                continue;
            }
            // An instrument with a single layer needs no "layer" line; its first setting creates
            // the layer. This must happen before parseLayerKey is called, which writes to the last
            // layer.
            if (inst->layers.empty()) {
                inst->layers.emplace_back();
                inst->layers.back().seed = seed ^ 0x9e3779b9u;
            }
            // These keys are matched before the layer settings, so "pan" in a song is the
            // instrument's, not the layer's. "echo" and "reverb" are amounts sent to the shared
            // effects of the song.
            if (key == "volume")
                inst->volume = r.number(0, 16);
            else if (key == "pan")
                inst->pan = r.number(-1, 1);
            else if (key == "echo")
                inst->echoSend = r.number(0, 1);
            else if (key == "reverb")
                inst->reverbSend = r.number(0, 1);
            else if (key == "glide")
                inst->glide = r.number(0, 2);
            else if (key == "strum")
                inst->strum = r.number(0, 0.2);
            else if (key == "velocity")
                inst->velocitySense = r.number(0, 1);
            else if (key == "arp") {
                // Length of one arpeggio note in steps, so it follows the tempo; 0.5 plays two
                // notes per step.
                inst->arpRate = r.number(0.125, 16);
                // Mode and octaves may come in either order. The octave count is clamped instead
                // of rejected, so "octaves 9" becomes 4.
                while (!r.done()) {
                    std::string w = lower(r.word());
                    if (w == "up" || w == "down" || w == "updown" || w == "random")
                        inst->arpMode = w;
                    else if (w == "octaves")
                        inst->arpOctaves = std::clamp(r.integer(), 1, 4);
                    else
                        r.fail("arp STEPS [up|down|updown|random] [octaves N]");
                }
            } else {
                if (!parseLayerKey(key, r, inst->layers.back()))
                    r.fail("unknown instrument setting '" + key + "'");
                // Skips the end() below, as parseLayerKey has already made that check.
                continue;
            }
            r.end();
            continue;
        }
        if (block == Block::Kit) {
            // Uses the token as written, not the lower-case key, so K and k are two different
            // pieces.
            if (line.tokens.size() != 2 || line.tokens[0].size() != 1)
                r.fail("a kit line reads 'LETTER INSTRUMENT'");
            char c = line.tokens[0][0];
            // These characters already have a meaning in a phrase: hold, rest, bar line, join and
            // the two accents. A piece with such a name could not be told apart from them.
            if (std::string(".-|+!?").find(c) != std::string::npos)
                r.fail(std::string("'") + c + "' cannot name a kit piece");
            // A repeated letter replaces the earlier entry. Whether the instrument exists is
            // checked after the loop, and just for pieces that a phrase uses.
            kit->pieces[c] = line.tokens[1];
            continue;
        }
        if (block == Block::Phrase) {
            // The lookup cannot fail, because isKit is set only when the kit was found as the
            // phrase was opened.
            const Kit* k = phrase->isKit ? &song.kits.at(phrase->instrument) : nullptr;
            // Phrase lines have no keyword, so the loop starts at token 0. Bar lines are for the
            // reader's eye and take no time.
            for (const std::string& tok : line.tokens) {
                if (tok == "|") continue;
                phrase->steps.push_back(parseStep(tok, r, k, song, pieceNames));
            }
            continue;
        }
        if (key == "instrument") {
            std::string name = r.word();
            r.end();
            // Instruments and kits share one set of names, because a phrase names either of them
            // by the same word.
            if (song.instruments.count(name) || song.kits.count(name))
                r.fail("'" + name + "' defined twice");
            inst = &song.instruments[name];
            inst->name = name;
            block = Block::Instrument;
        } else if (key == "kit") {
            std::string name = r.word();
            r.end();
            if (song.instruments.count(name) || song.kits.count(name))
                r.fail("'" + name + "' defined twice");
            kit = &song.kits[name];
            kit->name = name;
            block = Block::Kit;
        } else if (key == "phrase") {
            std::string name = r.word();
            std::string instName = r.word();
            r.end();
            if (song.phrases.count(name)) r.fail("phrase '" + name + "' defined twice");
            // This decides how the steps that follow are read, as pieces or as notes, which is why
            // the definition must come first.
            bool isKit = song.kits.count(instName) > 0;
            if (!isKit && !song.instruments.count(instName))
                r.fail("no instrument or kit '" + instName + "' (define it above)");
            phrase = &song.phrases[name];
            *phrase = Phrase{name, instName, isKit, {}, line.number};
            // Piece numbers start again at 0 for each phrase.
            pieceNames.clear();
            block = Block::Phrase;
        } else if (key == "progression") {
            // The index operator creates the entry on first use and finds it later, so a long
            // progression can be spread over several lines with the same name.
            Progression& p = song.progressions[r.word()];
            // Uses beats and steps as they stand at this line, so those settings must come before
            // the progression. With 4 beats of 4 steps a bar has 16 steps.
            const int bar = song.beats * song.stepsPerBeat;
            while (!r.done()) {
                std::string w = r.word();
                int steps = bar;
                // "*" lengthens and "/" shortens the chord. In a bar of 16 steps "G3:maj*2" lasts
                // 32 and "G3:maj/2" lasts 8, while "/3" is an error because it leaves a remainder.
                std::size_t mark = w.find_first_of("*/");
                if (mark != std::string::npos) {
                    // Stays 0 when the conversion throws, so text that is no number is caught by
                    // the range check below.
                    int k = 0;
                    try {
                        k = std::stoi(w.substr(mark + 1));
                    } catch (...) {
                    }
                    if (k < 1 || k > 64) r.fail("bad length in '" + w + "'");
                    if (w[mark] == '*')
                        steps = bar * k;
                    else if (bar % k == 0)
                        steps = bar / k;
                    else
                        r.fail("'" + w + "' does not divide the bar");
                    w.resize(mark);
                }
                std::size_t i = 0;
                int root = noteNumber(w, i, r);
                std::vector<int> notes{root};
                if (i < w.size()) {
                    if (w[i] != ':') r.fail("a chord reads like G3:maj");
                    auto it = chordTable().find(w.substr(i + 1));
                    if (it == chordTable().end()) r.fail("unknown chord '" + w.substr(i + 1) + "'");
                    // Every chord in the table contains offset 0, so keeping the bare root would
                    // double it.
                    notes.clear();
                    for (int iv : it->second) notes.push_back(root + iv);
                }
                p.chords.push_back({steps, notes});
            }
        } else if (key == "section") {
            // A use reads PHRASE, then an optional transposition, then an optional @INSTRUMENT.
            // "riff-12@bass" is cut at "@" first, which leaves "riff-12" and then "riff". Any "+"
            // or "-" starts a transposition, so a phrase name used here cannot contain one.
            Section s;
            s.name = r.word();
            s.line = line.number;
            while (!r.done()) {
                std::string w = r.word();
                if (w.starts_with("chords=")) {
                    s.progression = w.substr(7);
                    continue;
                }
                PhraseUse u;
                std::size_t at = w.find('@');
                if (at != std::string::npos) {
                    u.instrument = w.substr(at + 1);
                    w.resize(at);
                }
                std::size_t sign = w.find_first_of("+-");
                if (sign != std::string::npos) {
                    try {
                        u.transpose = std::stoi(w.substr(sign));
                    } catch (...) {
                        r.fail("bad transposition in '" + w + "'");
                    }
                    w.resize(sign);
                }
                u.phrase = w;
                s.uses.push_back(u);
            }
            if (s.uses.empty()) r.fail("a section needs phrases");
            if (song.sections.count(s.name)) r.fail("section '" + s.name + "' defined twice");
            pendingSections.push_back({line.number, s});
            song.sections[s.name] = s;
        } else if (key == "song") {
            // Several "song" lines add to the same order. "verse*2" appends verse twice, so the
            // renderer needs no notion of repeats.
            while (!r.done()) {
                std::string w = r.word();
                int times = 1;
                std::size_t star = w.find('*');
                if (star != std::string::npos) {
                    try {
                        times = std::stoi(w.substr(star + 1));
                    } catch (...) {
                        r.fail("bad repeat in '" + w + "'");
                    }
                    w.resize(star);
                    if (times < 1 || times > 64) r.fail("repeat 1 to 64 times");
                }
                for (int i = 0; i < times; ++i) song.order.push_back(w);
            }
        } else if (key == "tempo") {
            song.tempo = r.number(20, 400);
            r.end();
        } else if (key == "beats") {
            song.beats = r.integer();
            if (song.beats < 1 || song.beats > 16) r.fail("beats per bar 1 to 16");
            r.end();
        } else if (key == "steps") {
            song.stepsPerBeat = r.integer();
            if (song.stepsPerBeat < 1 || song.stepsPerBeat > 16) r.fail("steps per beat 1 to 16");
            r.end();
        } else if (key == "swing") {
            // The share of a step by which odd steps come late. Staying below 1 keeps an odd step
            // ahead of the even one after it.
            song.swing = r.number(0, 0.9);
            r.end();
        } else if (key == "humanize") {
            // The largest shift in seconds, applied at random in both directions; 0.05 is 50 ms.
            song.humanize = r.number(0, 0.05);
            r.end();
        } else if (key == "level") {
            song.levelDb = decibels(r);
            r.end();
        } else if (key == "ceiling") {
            song.ceilingDb = decibels(r);
            r.end();
        } else if (key == "tail") {
            song.tail = r.number(0, 30);
            r.end();
        } else if (key == "echo") {
            // No end() is needed after these two, since both parsers read the line to its end.
            parseEcho(r, song.echo, true);
        } else if (key == "reverb") {
            parseReverb(r, song.reverb);
        } else {
            r.fail("unknown setting '" + key + "'");
        }
    }
    // An open block would also leave a phrase without an entry in phrasePieces, which the pass
    // below relies on.
    if (block != Block::None) throw SourceError(file + ": a block is missing its 'end'");
    // Kit phrases name pieces by instrument: resolve them now that all are known.
    for (auto& [name, ph] : song.phrases) {
        if (!ph.isKit) continue;
        const std::vector<std::string>& pieces = phrasePieces[name];
        for (Step& st : ph.steps)
            for (int& n : st.hit.notes) {
                const std::string& inName = pieces[std::size_t(n)];
                auto it = song.instruments.find(inName);
                if (it == song.instruments.end())
                    throw SourceError(file + ":" + std::to_string(ph.line) + ": kit piece '" +
                                      inName + "' is not an instrument");
                // The stored number becomes the position in song.instruments, the order in which
                // renderSong fills its own list. It has to wait until here, because another
                // instrument could shift the positions. With names {kick, hat} and instruments
                // ordered bass, hat, kick, 0 becomes 2 and 1 stays 1.
                n = int(std::distance(song.instruments.begin(), it));
            }
    }
    for (const auto& [ln, s] : pendingSections) {
        // A progression line without chords still creates an entry, so an empty one is treated
        // like an unknown one. chordAt relies on at least one chord.
        if (!s.progression.empty() && (!song.progressions.count(s.progression) ||
                                       song.progressions.at(s.progression).chords.empty()))
            throw SourceError(file + ":" + std::to_string(ln) + ": no progression '" +
                              s.progression + "'");
        for (const PhraseUse& u : s.uses) {
            if (!song.phrases.count(u.phrase))
                throw SourceError(file + ":" + std::to_string(ln) + ": no phrase '" + u.phrase +
                                  "'");
            if (!u.instrument.empty() && !song.instruments.count(u.instrument))
                throw SourceError(file + ":" + std::to_string(ln) + ": no instrument '" +
                                  u.instrument + "'");
            // One chord tone anywhere in the phrase is enough to require a progression, since
            // renderSong looks the chord up by the section's progression name.
            bool relative = false;
            for (const Step& st : song.phrases.at(u.phrase).steps)
                relative = relative || st.hit.relative;
            if (relative && s.progression.empty())
                throw SourceError(file + ":" + std::to_string(ln) + ": phrase '" + u.phrase +
                                  "' uses chord tones but the section has no chords=");
        }
    }
    // Checked last, so the "song" line may stand above the sections it names.
    for (const std::string& s : song.order)
        if (!song.sections.count(s))
            throw SourceError(file + ": song names unknown section '" + s + "'");
    if (song.order.empty()) throw SourceError(file + ": no song order");
    return song;
}

}  // namespace synth
