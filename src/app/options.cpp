#include "app/options.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string usage() {
    return "usage: nightacre [options]\n"
           "  --windowed          a window that can be resized (default: full screen)\n"
           "  --headless          no window and no audio device; prints a checksum at the end\n"
           "  --seed N            seed the random generator with N\n"
           "  --steps N           end after N steps\n"
           "  --room NAME         after start-up go to room NAME instead of the menu\n"
           "                      (room_setup, room_menu, room_credits, room_intro, room_intro1,\n"
           "                       room_gameover, room_farm)\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --record FILE       write the run's input as a replay file\n"
           "  --replay FILE       play the input of a replay file\n"
           "  --dump-state FILE   write the game state as JSON when the run ends\n"
           "  --version           print the version\n"
           "  --no-settings       neither read nor keep the settings (volumes, window)\n"
           "  --help              this text\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-settings") {
            o.noSettings = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseNumber(std::string_view(v), s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--steps") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseNumber(std::string_view(v), n) || n < 0) {
                error = "--steps needs a whole number of steps, not '" + v + "'";
                return false;
            }
            o.steps = n;
        } else if (a == "--room") {
            if (!value(o.room)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return false;
        } else {
            error = "unknown argument '" + std::string(a) + "'";
            return false;
        }
    }
    if (o.windowed && o.headless) {
        error = "--windowed and --headless cannot be used together";
        return false;
    }
    if (!o.replay.empty() && (o.seed || !o.room.empty())) {
        error = "--replay takes its seed and room from the file; drop --seed and --room";
        return false;
    }
    if (!o.replay.empty() && !o.record.empty() && o.replay == o.record) {
        error = "--record would overwrite the file being replayed";
        return false;
    }
    return true;
}

}  // namespace app
