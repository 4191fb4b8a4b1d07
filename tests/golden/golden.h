#pragma once
// Golden replays: committed replays whose state, taken every kEvery steps, must
// stay the same from commit to commit unless a commit means to change it.
//
// tests/golden/NAME.replay   the input (any replay file)
// tests/golden/NAME.trace    one point a line: STEP ROOM INSTANCES CHECKSUM
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay.h"

namespace golden {

inline constexpr int kEvery = 60;  // one point a second

struct Point {
    long step = 0;
    std::string room;
    int instances = 0;
    std::string checksum;  // 16 hex digits, as the game prints it
    bool operator==(const Point&) const = default;
};
using Trace = std::vector<Point>;

std::string formatPoint(const Point& p);
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << formatPoint(p);
}  // for test failures
std::string formatTrace(const Trace& t, const std::string& replayName);
// On failure returns nullopt and sets `error` to "FILE:LINE: what is wrong".
std::optional<Trace> parseTrace(std::string_view text, const std::string& fileName,
                                std::string& error);

// Plays the replay in this process as the game's runner does; a point at step
// 0, every kEvery steps after it, and where the run ends. Drawn: as in a window,
// every draw event paints; otherwise as headless, where they only keep the game.
Trace play(const app::Replay& r, bool drawn = false);

// The trace of a replay played by golden_trace in a fresh process; nullopt,
// with `error` set, when it cannot be played.
std::optional<Trace> traceOf(const std::string& replayPath, std::string& error);

// The index of the first point where `actual` leaves `expected`; nullopt when
// they agree point for point.
std::optional<std::size_t> firstMismatch(const Trace& expected, const Trace& actual);

// What a failure says: the replay, the first differing step and the last one
// that matched, both points, the state dumps of those two steps (written into
// `dumpDir` by the game itself) and what changed between them.
std::string explain(const std::string& replayPath, const Trace& expected, const Trace& actual,
                    std::size_t at, const std::string& dumpDir);

struct GameRun {
    int code = -1;
    std::string out;  // stdout and stderr
};
// Runs the game binary with these arguments.
GameRun runGame(const std::string& args);

// The checksum the game binary prints at the end of the replay; empty, with
// `error` set, when it does not run cleanly.
std::string gameChecksum(const std::string& replayPath, std::string& error);

}  // namespace golden
