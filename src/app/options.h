#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/platform.h"

namespace app {

struct Options {
    bool windowed = false;
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<long> steps;
    std::string room;
    std::string screenshot;
    std::string record;
    std::string replay;
    std::string dumpState;
    bool noSettings = false;  // neither read nor write the kept settings
    bool resume = false;      // --continue: the journaled run, where it was
    bool help = false;
    bool version = false;
};

// False with a message on a bad argument; the caller prints usage and exits 2.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string usage();

// The rooms that --room and a replay's 'room' may name, known before anything loads.
bool isRoomName(std::string_view name);
std::string roomNameList();  // "room_setup, room_menu, ..."

// Exit codes besides 0 (a normal end), 1 (cannot run or write) and 2 (bad input).
inline constexpr int kExitReplayMismatch = 3;  // a replay did not end with its recorded checksum
inline constexpr int kExitWindowLost = rt::kExitDisplayLost;  // the window or display went away
inline constexpr int kExitSignalBase = 128;  // 128 + the signal that stopped the run

}  // namespace app
