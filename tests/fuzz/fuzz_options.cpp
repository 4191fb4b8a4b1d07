// The command line: any arguments give options or one clean, readable error.
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments are separated by NUL bytes, as the kernel hands them over.
    std::vector<std::string> args = {"nightacre"};
    std::string cur;
    // Stops at 64 arguments, the program name included, whatever the length of the input.
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        // Two NUL bytes in a row give an empty argument, which the parser must cope with as well.
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    // The last argument has no NUL after it. Empty input therefore still passes one empty
    // argument.
    if (args.size() < 64) args.push_back(cur);
    std::vector<const char*> argv;
    // These pointers reach into the strings of args, so args must not change from here on.
    for (const std::string& a : args) argv.push_back(a.c_str());
    app::Options o;
    std::string err;
    if (!app::parseOptions(static_cast<int>(argv.size()), argv.data(), o, err)) {
        fuzz::check(!err.empty(), "a refusal without a message", "");
        fuzz::checkPrintable(err);
        fuzz::check(err.size() < 400, "a message far too long", err);
        return 0;
    }
    fuzz::check(!(o.windowed && o.headless), "both --windowed and --headless", "");
    // An empty name means no room was chosen, so only a name that is present is checked.
    fuzz::check(o.room.empty() || app::isRoomName(o.room), "an unknown room accepted", o.room);
    fuzz::check(o.replay.empty() || o.record.empty() || o.replay != o.record,
                "a recording over its replay", o.record);
    if (o.steps) fuzz::check(*o.steps >= 0, "negative steps", "");
    return 0;
}
