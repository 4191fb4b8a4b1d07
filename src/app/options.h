#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>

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
    bool help = false;
    bool version = false;
};

// False with a message on a bad argument; the caller prints usage and exits 2.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string usage();

}  // namespace app
