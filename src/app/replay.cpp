/*
 * Reads and writes the text form of a replay: header, seed, optional start settings, one line for
 * each event, then the end step and perhaps a checksum. Reading runs through Parser, which moves
 * from stage to stage line by line and stops at the first bad line; for a journal the same machine
 * salvages what came before the damage. The writing functions clamp event values and volumes to
 * the limits the parser checks, so the two sides have to change together. The last functions
 * convert between replay events and the runtime's input events and hand them out step by step.
 */
#include "app/replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/options.h"
#include "core/assists.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/strings.h"

namespace app {
namespace {

// formatReplayHeader and several messages spell the name and version out as literals, so a change
// here has to be made there as well.
constexpr std::string_view kHeader = "nightacre-replay";
constexpr std::string_view kVersion = "1";
constexpr double kMaxCoordinate = 1e6;  // far outside any room, still safe to turn into cells
// The longest valid line has four fields. The slack lets a line of five to eight reach the check
// that names the expected form, while anything longer is cut short in split.
constexpr std::size_t kMaxFields = 8;
constexpr double kMaxVolume = 1.25;  // as far as the volume buttons go

// The assists a replay carries, by the name its lines give them.
struct OptionName {
    std::string_view name;
    core::AssistOption option;
    // Points at the Replay member that holds the option's state at the start, so the parser and
    // the header writer need no branch for each option.
    std::optional<bool> Replay::*start;
};
constexpr OptionName kOptionNames[] = {
    {"assist-hearts", core::AssistOption::hearts, &Replay::assistHearts},
    {"assist-invincible", core::AssistOption::invincible, &Replay::assistInvincible},
};
const OptionName* optionNamed(std::string_view name) {
    for (const OptionName& o : kOptionNames)
        if (o.name == name) return &o;
    return nullptr;
}
// code is the AssistOption value as an int, the way an Option event carries it.
const OptionName* optionOf(int code) {
    for (const OptionName& o : kOptionNames)
        if (static_cast<int>(o.option) == code) return &o;
    return nullptr;
}

// A token as it may appear in a message: short, and binary junk made readable.
std::string shown(std::string_view t) {
    return rt::printable(t);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits on runs of blanks; returns false when the line has more fields than kMaxFields.
bool split(std::string_view line, std::vector<std::string_view>& out) {
    // The fields are views into line, so they last only as long as the text does. Clearing instead
    // of building a new vector keeps its memory from line to line.
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        // Trailing blanks end here; without this test they would add an empty field.
        if (i == line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !isSpace(line[j])) ++j;
        // Tested before the push, so eight fields pass and the ninth makes the line fail.
        if (out.size() == kMaxFields) return false;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return true;
}

// Keeps the two ways to fail apart so that messages can tell them: for an int, "99999999999" is
// out of range, while "12x" is an invalid argument because the number does not fill the token.
template <typename T>
std::errc toNumber(std::string_view t, T& v) {
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    if (ec != std::errc{}) return ec;
    return p == end ? std::errc{} : std::errc::invalid_argument;
}

// Good for one run(), which moves the result out of r_. The text, file name, error and note belong
// to the caller and must outlive the parser. Events are kept in rising step order, which whole()
// relies on to find the last step.
class Parser {
  public:
    // lenient: a journal, whose tail may be cut or damaged; `note` then says what was left out.
    Parser(std::string_view text, const std::string& file, std::string& error,
           std::string* note = nullptr)
        : text_(text), file_(file), error_(error), note_(note) {}

    // Without a note, the first bad line ends the parse with nullopt. With one, damage gives up
    // the parse only before the seed line has been read; later damage yields the part that whole()
    // can vouch for.
    std::optional<Replay> run() {
        // At most one event a line: reserved at once, an hour's recording is not
        // grown by doubling, which held half as much again while the text was still read.
        r_.events.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) +
                          1);
        std::vector<std::string_view> f;
        std::size_t pos = 0;
        while (pos < text_.size()) {
            std::size_t nl = text_.find('\n', pos);
            // A last line without a newline is still a line, and pos then lands past the end,
            // which stops the loop. A text ending in a newline yields no extra empty line.
            if (nl == std::string_view::npos) nl = text_.size();
            std::string_view line = text_.substr(pos, nl - pos);
            pos = nl + 1;
            ++line_;
            // This has to come before the line is parsed, because a cut line can look complete:
            // "end 1200" cut to "end 12" would be taken as a valid end.
            if (note_ && nl == text_.size()) {  // the writer ends every line: this one was cut
                if (stage_ < Stage::Body) return fail("cut off before its first event");
                // Called for its message alone; whole() then moves that message into the note.
                fail("cut off mid-line");
                return whole();
            }
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on Windows
            // A comment is free text, however many words it has.
            const std::size_t first = line.find_first_not_of(" \t");
            // Skipped lines still count in line_, so messages match what an editor shows. Skipping
            // blank lines also means that item() gets at least one field.
            if (first == std::string_view::npos || line[first] == '#') continue;
            const bool ok = split(line, f) ? item(f) : bad("too many fields");
            if (ok) continue;
            if (!note_ || stage_ < Stage::Body) return std::nullopt;
            return whole();
        }
        if (line_ == 0) line_ = 1;
        if (stage_ == Stage::Header) return fail("empty file, expected 'nightacre-replay 1'");
        if (stage_ == Stage::Seed) return fail("missing 'seed N'");
        if (stage_ != Stage::Ended) {
            // A journal with no 'end' line is salvaged like a damaged one, but a plain replay
            // without it is refused.
            fail("missing 'end N' as the last item");
            if (note_) return whole();
            return std::nullopt;
        }
        return std::move(r_);
    }

  private:
    // The order matters: stages are compared with <, and anything before Body means that the
    // header or the seed is still to come.
    enum class Stage { Header, Seed, Body, Ended };

    // What of a journal is whole when the rest is not: up to its own end when
    // that line came whole, else up to the last event line's step, whose other
    // events may be lost, without that step's events.
    std::optional<Replay> whole() {
        *note_ = error_;
        // The caller gets a result, so the message now stands in the note and must not look like a
        // failure.
        error_.clear();
        // After 'end' all events are in, so damage here costs at most the checksum.
        if (stage_ == Stage::Ended) return std::move(r_);
        // With events at steps 10, 12 and 12 before the damage, last is 12: both events of step 12
        // go, the one at 10 stays, and the replay ends at step 12. With no events it ends at 0.
        const int last = r_.events.empty() ? 0 : r_.events.back().step;
        while (!r_.events.empty() && r_.events.back().step == last) r_.events.pop_back();
        r_.endStep = last;
        r_.checksum.reset();
        return std::move(r_);
    }

    // Records where and why the parse stopped. The nullopt it returns lets a caller write "return
    // fail(...)" in a function that returns an optional; bad() does the same for those returning
    // bool.
    std::nullopt_t fail(const std::string& what) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + what;
        return std::nullopt;
    }

    bool bad(const std::string& what) {
        fail(what);
        return false;
    }

    // n counts the leading word or step too, so "end N" is 2.
    bool fields(const std::vector<std::string_view>& f, std::size_t n, const char* form) {
        if (f.size() == n) return true;
        return bad(std::string(f.size() < n ? "missing fields" : "extra fields") + ", expected '" +
                   form + "'");
    }

    // A number of zero or more that fits an int. "-3" parses and is then called out of range; "+3"
    // is not a whole number to from_chars.
    bool count(std::string_view t, const char* what, int& v) {
        const std::errc ec = toNumber(t, v);
        if (ec == std::errc::result_out_of_range || (ec == std::errc{} && v < 0))
            return bad(std::string(what) + " " + shown(t) + " is out of range");
        if (ec != std::errc{})
            return bad(std::string(what) + " " + shown(t) + " is not a whole number");
        return true;
    }

    bool coordinate(std::string_view t, double& v) {
        const std::errc ec = toNumber(t, v);
        if (ec == std::errc::invalid_argument)
            return bad("mouse position " + shown(t) + " is not a number");
        // from_chars also reads "inf" and "nan". The finite test is needed for the latter, since a
        // comparison of NaN with the limit is false and would let it through.
        if (ec != std::errc{} || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            return bad("mouse position " + shown(t) + " is out of range");
        return true;
    }

    bool zeroOne(std::string_view what, std::string_view t, bool& on) {
        if (t == "0" || t == "1") {
            on = t == "1";
            return true;
        }
        return bad(std::string(what) + " is 0 or 1, not " + shown(t));
    }

    bool upDown(std::string_view t, bool& down) {
        if (t == "down" || t == "up") {
            down = t == "down";
            return true;
        }
        return bad("expected 'down' or 'up', got " + shown(t));
    }

    // The stage decides what a line may be. Header and Seed accept one form each and Ended only a
    // checksum; Body leaves the switch and tries the named items first, leaving the rest to
    // event(), which expects a step number in front.
    bool item(const std::vector<std::string_view>& f) {
        const std::string_view w = f[0];
        switch (stage_) {
            case Stage::Header:
                if (w != kHeader) return bad("not a replay file, expected 'nightacre-replay 1'");
                if (!fields(f, 2, "nightacre-replay 1")) return false;
                if (f[1] != kVersion) return bad("unsupported replay version " + shown(f[1]));
                stage_ = Stage::Seed;
                return true;
            case Stage::Seed: {
                if (w != "seed") return bad("expected 'seed N', got " + shown(w));
                if (!fields(f, 2, "seed N")) return false;
                const std::errc ec = toNumber(f[1], r_.seed);
                if (ec == std::errc::result_out_of_range)
                    return bad("seed " + shown(f[1]) + " is out of range");
                if (ec != std::errc{}) return bad("seed " + shown(f[1]) + " is not a whole number");
                stage_ = Stage::Body;
                return true;
            }
            case Stage::Ended:
                // A checksum already read makes a second one an error.
                if (w != "checksum" || r_.checksum)
                    return bad("nothing but 'checksum' may follow 'end'");
                return checksum(f);
            case Stage::Body:
                break;
        }
        if (w == "seed") return bad("a second 'seed'");
        if (w == "room") {
            if (sawRoom_ || !r_.events.empty())
                return bad("'room' must come once, right after 'seed'");
            if (!fields(f, 2, "room NAME")) return false;
            if (!isRoomName(f[1]))
                return bad("no room named " + shown(f[1]) + "; the rooms are " + roomNameList());
            r_.room = std::string(f[1]);
            sawRoom_ = true;
            return true;
        }
        if (w == "music" || w == "effects") {
            // One branch serves both volumes through this reference. Since the field is an
            // optional, a repeated line is noticed even when the first one set the volume to 0.
            std::optional<double>& v = w == "music" ? r_.musicVolume : r_.effectsVolume;
            const std::string form = std::string(w) + " VOLUME";
            if (v || !r_.events.empty())
                return bad(
                    std::string("'").append(w).append("' must come once, before the first event"));
            if (!fields(f, 2, form.c_str())) return false;
            double x = 0;
            // Both ends are allowed. The message below spells out 1.25, so it has to follow
            // kMaxVolume.
            if (toNumber(f[1], x) != std::errc{} || !std::isfinite(x) || x < 0 || x > kMaxVolume)
                return bad(std::string(w) + " volume " + shown(f[1]) +
                           " is not a number from 0 to 1.25");
            v = x;
            return true;
        }
        // Without a step in front the line gives the state at the start: "assist-hearts 1" lands
        // here, "300 assist-hearts 1" in event().
        if (const OptionName* o = optionNamed(w)) {
            std::optional<bool>& v = r_.*(o->start);
            if (v || !r_.events.empty())
                return bad("'" + std::string(w) + "' must come once, before the first event");
            const std::string form = std::string(w) + " 0|1";
            bool on = false;
            if (!fields(f, 2, form.c_str()) || !zeroOne(w, f[1], on)) return false;
            v = on;
            return true;
        }
        if (w == "end") {
            if (!fields(f, 2, "end N") || !count(f[1], "end step", r_.endStep)) return false;
            // The end may share the last event's step: after an event at step 50, "end 50" passes
            // and "end 49" does not.
            if (!r_.events.empty() && r_.endStep < r_.events.back().step)
                return bad("end step " + std::to_string(r_.endStep) +
                           " comes before the last event, step " +
                           std::to_string(r_.events.back().step));
            stage_ = Stage::Ended;
            return true;
        }
        return event(f);
    }

    bool checksum(const std::vector<std::string_view>& f) {
        if (!fields(f, 2, "checksum HEX")) return false;
        std::uint64_t v = 0;
        const std::string_view t = f[1];
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
        // The writer pads to 16 digits, so a shorter token means a damaged line. Sixteen hex
        // digits fill 64 bits exactly and cannot overflow; a "0x" prefix fails because parsing
        // stops at the x.
        if (t.size() != 16 || ec != std::errc{} || p != t.data() + t.size())
            return bad("checksum " + shown(t) + " is not 16 hex digits");
        r_.checksum = v;
        return true;
    }

    // Builds the event in a local and appends it only when the whole line has passed, so a bad
    // line leaves no half-read event for whole() to keep.
    bool event(const std::vector<std::string_view>& f) {
        ReplayEvent e;
        // A sign is let through to count(), so "-5 key 65 down" is reported as a step out of range
        // and not as an unknown item.
        const char c = f[0].front();
        if (!(c >= '0' && c <= '9') && c != '-' && c != '+')
            return bad("unknown item " + shown(f[0]));
        if (!count(f[0], "step", e.step)) return false;
        // Equal steps are fine: several events may fall in one step and keep the order of their
        // lines.
        if (!r_.events.empty() && e.step < r_.events.back().step)
            return bad("step " + std::to_string(e.step) + " comes after step " +
                       std::to_string(r_.events.back().step));
        if (f.size() < 2) return bad("missing event after the step");
        const std::string_view kind = f[1];
        if (kind == "key") {
            if (!fields(f, 4, "STEP key CODE down|up") || !count(f[2], "key code", e.code))
                return false;
            if (e.code > 255) return bad("key code " + shown(f[2]) + " is out of range 0..255");
            if (!upDown(f[3], e.down)) return false;
            e.kind = ReplayEvent::Kind::Key;
        } else if (kind == "mouse") {
            if (!fields(f, 4, "STEP mouse X Y") || !coordinate(f[2], e.x) || !coordinate(f[3], e.y))
                return false;
            e.kind = ReplayEvent::Kind::Mouse;
        } else if (kind == "button") {
            if (!fields(f, 4, "STEP button 1|2|3 down|up")) return false;
            if (f[2] != "1" && f[2] != "2" && f[2] != "3")
                return bad("mouse button " + shown(f[2]) + " is not 1, 2 or 3");
            // The token was just checked to be one of three single digits, so this gives 1 to 3.
            e.code = f[2][0] - '0';
            if (!upDown(f[3], e.down)) return false;
            e.kind = ReplayEvent::Kind::Button;
        } else if (const OptionName* o = optionNamed(kind)) {
            const std::string form = "STEP " + std::string(kind) + " 0|1";
            bool on = false;
            if (!fields(f, 3, form.c_str()) || !zeroOne(kind, f[2], on)) return false;
            e.kind = ReplayEvent::Kind::Option;
            e.code = static_cast<int>(o->option);
            // An Option event carries its state in x, not in down; comparing and writing read it
            // back as x > 0.5.
            e.x = on ? 1 : 0;
        } else {
            return bad("unknown event " + shown(kind));
        }
        r_.events.push_back(e);
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    std::string& error_;
    std::string* note_;
    int line_ = 0;
    Stage stage_ = Stage::Header;
    bool sawRoom_ = false;
    Replay r_;
};

// Shortest text that reads back as the same double.
std::string real(double v) {
    // The shortest form of a double takes at most 24 characters, so it fits.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, p) : "0";
}

}  // namespace

// Compares only what the kind uses: two key events with different x are equal, and so are two
// Option events with x of 1 and 0.8, as both mean on.
bool ReplayEvent::operator==(const ReplayEvent& o) const {
    if (step != o.step || kind != o.kind) return false;
    if (kind == Kind::Mouse) return x == o.x && y == o.y;
    if (kind == Kind::Option) return code == o.code && (x > 0.5) == (o.x > 0.5);
    return code == o.code && down == o.down;
}

// fileName only labels the messages; no file is opened here.
std::optional<Replay> parseReplay(std::string_view text, const std::string& fileName,
                                  std::string& error) {
    return Parser(rt::without_bom(text), fileName, error).run();
}

std::optional<Replay> loadReplay(const std::string& path, std::string& error) {
    std::string text;
    if (!rt::file_read(path, rt::kMaxReplayBytes, text, error)) return std::nullopt;
    return parseReplay(text, path, error);
}

std::optional<Replay> parseJournal(std::string_view text, const std::string& fileName,
                                   std::string& note, std::string& error) {
    // Cleared first because the parser writes it only when something was left out. A result with
    // an empty note is therefore a journal that was read to its end.
    note.clear();
    return Parser(rt::without_bom(text), fileName, error, &note).run();
}

// Every value within what the parser takes back, so a recording always reads.
std::string formatReplayHeader(const Replay& r) {
    const auto volume = [](double v) {
        // clamp hands NaN back unchanged, hence the finite test before it. A volume of 2 is
        // written as 1.25.
        return real(std::isfinite(v) ? std::clamp(v, 0.0, kMaxVolume) : 0);
    };
    std::string s;
    s += "nightacre-replay 1\n";
    s += "seed " + std::to_string(r.seed) + "\n";
    if (!r.room.empty()) s += "room " + r.room + "\n";
    // A setting that is not set gets no line, so it is still unset when the text is read back.
    if (r.musicVolume) s += "music " + volume(*r.musicVolume) + "\n";
    if (r.effectsVolume) s += "effects " + volume(*r.effectsVolume) + "\n";
    for (const OptionName& o : kOptionNames)
        if (const std::optional<bool>& v = r.*(o.start))
            s.append(o.name).append(*v ? " 1\n" : " 0\n");
    return s;
}

// Appended in place, a line of a long run's many without a string of its own.
void appendReplayEvent(std::string& out, const ReplayEvent& e) {
    // The longest line is a mouse move: 10 digits of step, 7 for the word, two numbers of up to
    // 24, a blank and a newline, 67 in all. The copies below do not check for room, so a longer
    // option name or another field means doing this sum again.
    char buf[96];
    char* p = buf;
    char* const end = buf + sizeof buf;
    const auto text = [&](const char* t) {
        const std::size_t n = std::strlen(t);
        std::memcpy(p, t, n);
        p += n;
    };
    const auto integer = [&](int v) { p = std::to_chars(p, end, v).ptr; };
    const auto coordinate = [&](double v) {
        v = std::isfinite(v) ? std::clamp(v, -kMaxCoordinate, kMaxCoordinate) : 0;
        auto [q, ec] = std::to_chars(p, end, v);
        if (ec == std::errc{})
            p = q;
        else
            text("0");
    };
    // The parser refuses a negative step, so one is written as 0.
    integer(std::max(e.step, 0));
    switch (e.kind) {
        case ReplayEvent::Kind::Key:
            text(" key ");
            integer(std::clamp(e.code, 0, 255));
            text(e.down ? " down\n" : " up\n");
            break;
        case ReplayEvent::Kind::Mouse:
            text(" mouse ");
            coordinate(e.x);
            text(" ");
            coordinate(e.y);
            text("\n");
            break;
        case ReplayEvent::Kind::Button:
            text(" button ");
            integer(std::clamp(e.code, 1, 3));
            text(e.down ? " down\n" : " up\n");
            break;
        case ReplayEvent::Kind::Option: {
            // Every option kept is one the parser takes back.
            const OptionName* o = optionOf(e.code);
            const std::string_view name = o ? o->name : kOptionNames[0].name;
            text(" ");
            // A string_view need not end in a zero byte, so the name is copied by its size and not
            // through text().
            std::memcpy(p, name.data(), name.size());
            p += name.size();
            text(e.x > 0.5 ? " 1\n" : " 0\n");
            break;
        }
    }
    out.append(buf, p);
}

std::string formatReplayEvent(const ReplayEvent& e) {
    std::string s;
    appendReplayEvent(s, e);
    return s;
}

// endStep is written as given. It must not be negative or less than the last event's step, or the
// parser will refuse the text.
std::string formatReplayEnd(int endStep, std::optional<std::uint64_t> checksum) {
    std::string s = "end " + std::to_string(endStep) + "\n";
    if (checksum) {
        // Sixteen digits and the closing zero byte. The padding matters to the parser: 0x2a
        // becomes "000000000000002a".
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(*checksum));
        s += std::string("checksum ") + hex + "\n";
    }
    return s;
}

// Events go out in the order they are held, so r.events must be sorted by step for the text to be
// read back.
std::string formatReplay(const Replay& r) {
    std::string s = formatReplayHeader(r);
    for (const ReplayEvent& e : r.events) appendReplayEvent(s, e);
    return s + formatReplayEnd(r.endStep, r.checksum);
}

rt::InputEvent replayInput(const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    // The kinds are matched by name and not cast, so the two enums need not list them in the same
    // order.
    const auto kind = e.kind == K::Key      ? rt::InputEvent::Kind::Key
                      : e.kind == K::Mouse  ? rt::InputEvent::Kind::Mouse
                      : e.kind == K::Option ? rt::InputEvent::Kind::Option
                                            : rt::InputEvent::Kind::Button;
    return {kind, e.code, e.down, e.x, e.y};
}

// The reverse of replayInput, with the step added. Fields the kind does not use are copied as
// well; comparing and writing ignore them.
ReplayEvent replayEvent(int step, const rt::InputEvent& e) {
    using K = rt::InputEvent::Kind;
    ReplayEvent r;
    r.step = step;
    r.kind = e.kind == K::Key      ? ReplayEvent::Kind::Key
             : e.kind == K::Mouse  ? ReplayEvent::Kind::Mouse
             : e.kind == K::Option ? ReplayEvent::Kind::Option
                                   : ReplayEvent::Kind::Button;
    r.code = e.code;
    r.down = e.down;
    r.x = e.x;
    r.y = e.y;
    return r;
}

// next is the caller's place in the events and is kept between calls, so each event is handed over
// once. With events at steps 3, 3 and 5, step 3 takes two, step 4 none and step 5 one. Because the
// test is <=, events of a step that was passed over are still delivered at the next call.
void feedReplay(const Replay& r, std::size_t& next, long step,
                const std::function<void(const rt::InputEvent&)>& take) {
    while (next < r.events.size() && r.events[next].step <= step)
        take(replayInput(r.events[next++]));
}

}  // namespace app
