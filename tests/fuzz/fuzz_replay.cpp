// Replay files: any bytes give a replay or a clean error, and whatever parses
// writes back to text that parses to the same replay.
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string err;
    const auto r = app::parseReplay(text, "f.replay", err);
    if (!r) {
        fuzz::check(err.rfind("f.replay:", 0) == 0, "an error without the file name", err);
        fuzz::checkPrintable(err);
        return 0;
    }
    const std::string again = app::formatReplay(*r);
    std::string err2;
    const auto back = app::parseReplay(again, "again", err2);
    fuzz::check(back.has_value(), "a written replay does not parse", err2 + "\n" + again);
    fuzz::check(*back == *r, "a written replay parses to another replay", again);
    fuzz::check(app::formatReplay(*back) == again, "writing is not stable", again);
    return 0;
}
