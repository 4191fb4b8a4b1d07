/*
 * Turns a replay into a list of points, keeps such lists as text and tells where two of them part.
 * traceOf starts golden_trace in a child process, which calls play and writes formatTrace's text
 * to a temporary file; traceOf reads that back through parseTrace. firstMismatch gives the index
 * that explain needs, and explain runs the game binary again for state dumps around it. play works
 * on the runtime's global state in its own process.
 */
#include "golden/golden.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "game/state.h"
#include "runtime/runtime.h"
#include "support/dump_diff.h"
#include "support/file_text.h"
#include "support/harness.h"

namespace golden {
namespace {

using test::slurp;

// A quote inside s closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// from_chars stops at the first character it cannot use, so for 12x p falls short of end. Empty or
// overflowing text sets ec. A minus sign passes for signed types, so callers check the range
// themselves.
template <typename T>
bool whole(std::string_view t, T& v) {
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    return ec == std::errc{} && p == end;
}

bool isChecksum(std::string_view t) {
    if (t.size() != 16) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A shell command with its stdout and stderr.
GameRun run(const std::string& command) {
    GameRun r;
    const std::string cmd = command + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // pclose waits for the command, so the pipe is read to its end first. Whatever is not a normal
    // exit becomes -1, and callers need only compare with 0.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Point here() {
    return {rt::world_step_count(), rt::room_get_name(rt::room),
            static_cast<int>(rt::instances_all().size()),
            game::checksum_hex(game::state_checksum())};
}

}  // namespace

std::string formatPoint(const Point& p) {
    return std::to_string(p.step) + " " + p.room + " " + std::to_string(p.instances) + " " +
           p.checksum;
}

// Both header lines start with '#', which parseTrace skips, so the points survive a round trip.
std::string formatTrace(const Trace& t, const std::string& replayName) {
    std::string out = "# " + replayName +
                      ": step, room, instances and state checksum at step 0, every " +
                      std::to_string(kEvery) + " steps and at the end.\n" +
                      "# Written by tools/update-golden; a change here is a change of behaviour.\n";
    for (const Point& p : t) out += formatPoint(p) + "\n";
    return out;
}

std::optional<Trace> parseTrace(std::string_view text, const std::string& fileName,
                                std::string& error) {
    Trace t;
    int lineNo = 0;
    std::size_t pos = 0;
    // Holds lineNo by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        // Without a final newline nl is text.size(), so pos ends one past the text and the loop
        // stops.
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> f;
        // Two spaces in a row give j == i, which adds no field.
        for (std::size_t i = 0; i < line.size();) {
            std::size_t j = line.find(' ', i);
            if (j == std::string_view::npos) j = line.size();
            if (j > i) f.push_back(line.substr(i, j - i));
            i = j + 1;
        }
        if (f.size() != 4) return fail("expected 'STEP ROOM INSTANCES CHECKSUM'");
        Point p;
        p.room = f[1];
        p.checksum = f[3];
        if (!whole(f[0], p.step) || p.step < 0)
            return fail("step '" + std::string(f[0]) + "' is not a whole number");
        if (!t.empty() && p.step <= t.back().step) return fail("steps must go up");
        if (!whole(f[2], p.instances) || p.instances < 0)
            return fail("instance count '" + std::string(f[2]) + "' is not a whole number");
        if (!isChecksum(f[3]))
            return fail("checksum '" + std::string(f[3]) + "' is not 16 hex digits");
        t.push_back(std::move(p));
    }
    if (t.empty()) {
        lineNo = std::max(lineNo, 1);
        return fail("no points");
    }
    return t;
}

Trace play(const app::Replay& r, bool drawn) {
    test::Game::Options o;
    o.drawn = drawn;
    o.room = r.room;
    o.seed = r.seed;
    o.assists.extraHearts = r.assistHearts.value_or(false);
    o.assists.invincible = r.assistInvincible.value_or(false);
    test::Game g(o);
    // Comes after g has set up the game and before the first point, so that point 0 holds whatever
    // this changes.
    app::applyReplayStart(r);
    Trace t{here()};
    std::size_t next = 0;
    while (!rt::game_ended() && rt::world_step_count() < r.endStep) {
        app::feedReplay(r, next, rt::world_step_count(), rt::world_input);
        g.step();
        if (rt::world_step_count() % kEvery == 0) t.push_back(here());
    }
    // A run that ends between two multiples of kEvery gets one more point: ending at 130 gives 0,
    // 60, 120, 130. A run that ends at 720 already has its point, and a second would break the
    // rising steps parseTrace asks for.
    if (t.back().step != rt::world_step_count()) t.push_back(here());
    return t;
}

// When one trace is the beginning of the other, the result is the shorter length, one past the end
// of that trace. Callers must check it against both sizes before indexing.
std::optional<std::size_t> firstMismatch(const Trace& expected, const Trace& actual) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!(expected[i] == actual[i])) return i;
    if (expected.size() != actual.size()) return n;
    return std::nullopt;
}

std::optional<Trace> traceOf(const std::string& replayPath, std::string& error) {
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("nightacre_trace_" + std::to_string(::getpid()) + "_" +
                              std::filesystem::path(replayPath).stem().string()))
                                .string();
    const GameRun r = run(quote(NA_GOLDEN_TRACE) + " " + quote(replayPath) + " " + quote(out));
    // Read and removed before the exit code is looked at, so a failed run leaves no file behind.
    const std::string text = slurp(out);
    std::filesystem::remove(out);
    if (r.code != 0) {
        error =
            "golden_trace " + replayPath + " exited with " + std::to_string(r.code) + ":\n" + r.out;
        return std::nullopt;
    }
    return parseTrace(text, "the trace of " + replayPath, error);
}

GameRun runGame(const std::string& args) {
    return run(quote(NA_TEST_BINARY) + " " + args);
}

std::string gameChecksum(const std::string& replayPath, std::string& error) {
    const GameRun r = runGame("--headless --replay " + quote(replayPath));
    const std::size_t at = r.out.rfind("checksum ");
    // The npos test must come before substr, as npos + 9 wraps round to 8. The 9 is the length of
    // "checksum " with its space.
    if (r.code != 0 || at == std::string::npos || !isChecksum(r.out.substr(at + 9, 16))) {
        error = "the game exited with " + std::to_string(r.code) + ":\n" + r.out;
        return "";
    }
    return r.out.substr(at + 9, 16);
}

// Takes `at` from firstMismatch and needs at least one point in each trace, which play and
// parseTrace provide.
std::string explain(const std::string& replayPath, const Trace& expected, const Trace& actual,
                    std::size_t at, const std::string& dumpDir) {
    const std::string name = std::filesystem::path(replayPath).filename().string();
    const std::string stem = std::filesystem::path(replayPath).stem().string();
    std::string out;
    if (at < expected.size() && at < actual.size()) {
        // Points are kEvery steps apart: the change came after the last match, by this step.
        out += name + ": the state has changed by step " + std::to_string(actual[at].step);
        out += at > 0 ? " (it still matched at step " + std::to_string(actual[at - 1].step) + ")\n"
                      : ", the very start\n";
        out += "  expected " + formatPoint(expected[at]) + "\n";
        out += "  got      " + formatPoint(actual[at]) + "\n";
    } else if (at >= actual.size()) {
        out += name + ": the run ends at step " + std::to_string(actual.back().step) +
               " but the trace goes on to step " + std::to_string(expected.back().step) + "\n";
    } else {
        out += name + ": the run goes on to step " + std::to_string(actual.back().step) +
               " past the trace's last step " + std::to_string(expected.back().step) + "\n";
    }

    // The last step known good and the first known bad, dumped by the game itself.
    std::vector<long> steps;
    // When the run ended early, `at` equals actual.size(): with 13 points, min(13, 13) - 1 is
    // index 12, the last point. At 0 there is no earlier point to dump.
    if (at > 0) steps.push_back(actual[std::min(at, actual.size()) - 1].step);
    if (at < actual.size()) steps.push_back(actual[at].step);
    std::filesystem::create_directories(dumpDir);
    std::vector<std::string> dumps;
    for (long s : steps) {
        const std::string file =
            (std::filesystem::path(dumpDir) / (stem + ".step" + std::to_string(s) + ".json"))
                .string();
        const std::string args = "--headless --replay " + quote(replayPath) + " --steps " +
                                 std::to_string(s) + " --dump-state " + quote(file);
        const GameRun r = runGame(args);
        if (r.code != 0) {
            out += "  the game could not dump step " + std::to_string(s) + ": " + r.out + "\n";
            return out;
        }
        out += "  state at step " + std::to_string(s) + ": " + file + "\n";
        dumps.push_back(slurp(file));
    }
    out += "  (each written by: nightacre --headless --replay " + replayPath +
           " --steps N --dump-state FILE)\n";
    // Both dumps come from this build, since a trace keeps a checksum and not the state behind it.
    // The list therefore shows everything that moved between the two steps, intended or not.
    if (dumps.size() == 2) {
        out += "  what this build changed from step " + std::to_string(steps[0]) + " to step " +
               std::to_string(steps[1]) + ":\n";
        std::istringstream d(test::diffDumps(dumps[0], dumps[1]));
        for (std::string line; std::getline(d, line);) out += "  " + line + "\n";
    }
    out +=
        "  If the change is meant: tools/update-golden " + stem + ", and say why in the commit.\n";
    return out;
}

}  // namespace golden
