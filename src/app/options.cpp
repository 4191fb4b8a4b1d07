/*
 * Turns the command line into an Options record, or stops at the first argument that does not fit
 * and leaves one message in error. A single loop reads the arguments from left to right and checks
 * each value as it arrives; which options exclude each other is settled after the loop, so their
 * order does not matter there. The room names live in one table that feeds the name check, the
 * error text and the usage text alike. A failed parse leaves the fields set so far, so the record
 * counts only when parseOptions returns true.
 */
#include "app/options.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/paths.h"
#include "runtime/strings.h"

namespace app {
namespace {

// In room order; the game adds its rooms under these names.
constexpr std::array<std::string_view, 7> kRooms = {"room_setup", "room_menu",   "room_credits",
                                                    "room_intro", "room_intro1", "room_gameover",
                                                    "room_farm"};

// The number must fill the whole text: "12x" gives false, though out then already holds 12.
// from_chars takes no leading blank or '+', and a '-' only for signed types, so "-1" fails as a
// seed but parses as a step count.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Looks at the last four bytes only and lowers ASCII letters by hand, so the locale plays no part:
// "Shot.PNG" passes, "shot.jpeg" does not.
bool endsWithPng(std::string_view s) {
    if (s.size() < 4) return false;
    std::string ext(s.substr(s.size() - 4));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".png";
}

// Whether two names lead to the same file, existing or not yet: "./new.txt"
// and "new.txt" are one file before either is written.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path pa = rt::path_from_utf8(a), pb = rt::path_from_utf8(b);
    // With both files on disk the file system decides, which also catches two links to one file. A
    // failed comparison counts as different files.
    if (fs::exists(pa, ec) && fs::exists(pb, ec)) return fs::equivalent(pa, pb, ec);
    // weakly_canonical resolves the part of the path that exists and tidies the rest. From /tmp,
    // "./new.txt" and "new.txt" both become /tmp/new.txt. If it fails, the path is tidied as text
    // alone.
    auto where = [](const fs::path& p) {
        std::error_code e;
        fs::path full = fs::absolute(p, e);
        if (e) full = p;
        fs::path real = fs::weakly_canonical(full, e);
        return e ? full.lexically_normal() : real;
    };
    return where(pa) == where(pb);
}

}  // namespace

bool isRoomName(std::string_view name) {
    for (std::string_view r : kRooms)
        if (r == name) return true;
    return false;
}

std::string roomNameList() {
    std::string s;
    for (std::string_view r : kRooms) s += (s.empty() ? "" : ", ") + std::string(r);
    return s;
}

std::string usage() {
    std::string rooms = "                      (";
    // col counts the characters of the names on the current line, two more each for the separator.
    // The first four names bring it to 12, 23, 37 and 49; 49 is over 40, so room_intro1 starts the
    // second line.
    for (std::size_t i = 0, col = 0; i < kRooms.size(); ++i) {
        if (col > 40) {
            rooms.pop_back();  // no blank before the line break
            rooms += "\n                       ";
            col = 0;
        }
        rooms += std::string(kRooms[i]) + (i + 1 < kRooms.size() ? ", " : ")\n");
        col += kRooms[i].size() + 2;
    }
    return "usage: nightacre [options]\n"
           "  --windowed          a window that can be resized (default: full screen)\n"
           "  --headless          no window and no audio device; prints a checksum at the end\n"
           "  --seed N            seed the random generator with N\n"
           "  --steps N           end after N steps\n"
           "  --room NAME         after start-up go to room NAME instead of the menu\n" +
           rooms +
           "  --screenshot FILE   write the last frame as a PNG (FILE ends in .png)\n"
           "  --record FILE       write the run's input as a replay file\n"
           "  --replay FILE       play the input of a replay file\n"
           "  --dump-state FILE   write the game state as JSON when the run ends\n"
           "  --continue          go on with the run that was being played (as the menu's\n"
           "                      Continue does)\n"
           "  --version           print the version\n"
           "  --no-settings       neither read nor keep the settings, the records or saved runs\n"
           "  -h, --help          this text\n"
           "A value may also follow its option after '=': --seed=3\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // "--seed=3" is "--seed 3"; the value after '=' is taken as written.
        std::string_view attached;
        // Only the first '=' divides, so "--record=a=b" names the file "a=b". Arguments with a
        // single dash are not divided.
        const std::size_t eq = a.find('=');
        const bool hasAttached = a.substr(0, 2) == "--" && eq != std::string_view::npos;
        if (hasAttached) {
            attached = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        // Fetches the current option's value. In the two-argument form it moves i onto the value,
        // so the loop's own ++i steps past it; on failure i stays put and error holds the reason.
        auto value = [&](std::string& out) {
            if (hasAttached) {
                if (attached.empty()) {
                    error = std::string(a) + " needs a value after '='";
                    return false;
                }
                out = std::string(attached);
                return true;
            }
            // An empty argument counts as a missing value, as does the end of the line.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // "--dump-state --headless" is a forgotten value, not a file named --headless.
            if (std::string_view(argv[i + 1]).substr(0, 2) == "--") {
                error = std::string(a) + " needs a value, not the option " +
                        rt::printable(argv[i + 1]) + " (a file of that name is written " +
                        rt::printable("./" + std::string(argv[i + 1])) + ")";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        const bool flag = a == "--windowed" || a == "--headless" || a == "--no-settings" ||
                          a == "--help" || a == "--version";
        if (flag && hasAttached) {
            error = std::string(a) + " takes no value";
            return false;
        }
        if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-settings") {
            o.noSettings = true;
        } else if (a == "--continue") {
            o.resume = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted here: the arguments after it are still checked, and a bad one still fails
            // the parse.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseNumber(std::string_view(v), s)) {
                error = "--seed needs a whole number, not " + rt::printable(v);
                return false;
            }
            // Being an optional, a seed of 0 still counts as given in the checks after the loop.
            o.seed = s;
        } else if (a == "--steps") {
            long n = 0;
            if (!value(v)) return false;
            // The sign is checked apart because a long parses "-5" without complaint. Zero steps
            // is accepted.
            if (!parseNumber(std::string_view(v), n) || n < 0) {
                error = "--steps needs a whole number of steps, not " + rt::printable(v);
                return false;
            }
            o.steps = n;
        } else if (a == "--room") {
            if (!value(o.room)) return false;
            if (!isRoomName(o.room)) {
                error =
                    "no room named " + rt::printable(o.room) + "; the rooms are " + roomNameList();
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
            if (!endsWithPng(o.screenshot)) {
                error = "--screenshot writes a PNG: give a file name ending in .png, not " +
                        rt::printable(o.screenshot);
                return false;
            }
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return false;
        } else {
            // argv[i] is shown instead of a, which has lost any "=value" part by now.
            error = "unknown argument " + rt::printable(argv[i]);
            return false;
        }
    }
    if (o.windowed && o.headless) {
        error = "--windowed and --headless cannot be used together";
        return false;
    }
    // o.seed is tested for presence, not value, so --seed 0 is refused here too.
    if (o.resume &&
        (o.headless || !o.replay.empty() || o.noSettings || o.seed || !o.room.empty())) {
        error =
            "--continue goes on with a played run: it takes no --headless, --replay, "
            "--no-settings, --seed or --room";
        return false;
    }
    if (!o.replay.empty() && (o.seed || !o.room.empty())) {
        error = "--replay takes its seed and room from the file; drop --seed and --room";
        return false;
    }
    // No file is written over the replay being read, nor two outputs into one file.
    struct Named {
        // The members refer to the table's literals and to strings inside o, so entries must not
        // outlive this call.
        const char* option;
        const std::string& file;
    };
    const std::vector<Named> files = {{"--replay", o.replay},
                                      {"--record", o.record},
                                      {"--screenshot", o.screenshot},
                                      {"--dump-state", o.dumpState}};
    // Compares each pair once; an empty name means the option was not given. --replay must stay
    // first, since i == 0 selects the message about overwriting the input. The later option of a
    // pair is the one blamed: with --record run.txt --dump-state ./run.txt, that is --dump-state.
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (files[i].file.empty() || files[j].file.empty() ||
                !sameFile(files[i].file, files[j].file))
                continue;
            error = std::string(files[j].option) + " " + rt::printable(files[j].file, 60) +
                    (i == 0 ? " would overwrite the file being replayed"
                            : " is the same file as " + std::string(files[i].option));
            return false;
        }
    }
    return true;
}

}  // namespace app
