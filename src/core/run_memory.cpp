#include "core/run_memory.h"

#include <charconv>
#include <cmath>

#include "runtime/strings.h"
#include "runtime/vars.h"

namespace {
RunMemory gMemory;
constexpr std::string_view kHeader = "nightacre-records 1";
constexpr double kMaxRecord = 1e12;  // far beyond any game, short of what prints oddly

struct Field {
    const char* name;
    double Records::*value;
};
constexpr Field kFields[] = {
    {"best-day", &Records::bestDay},
    {"most-money", &Records::mostMoney},
    {"most-kills", &Records::mostKills},
};
}  // namespace

std::string records_format(const Records& r) {
    std::string s(kHeader);
    s += '\n';
    for (const Field& f : kFields)
        s.append(f.name).append(" ").append(rt::string(r.*f.value)).append("\n");
    return s;
}

std::optional<Records> records_parse(std::string_view text, std::string& error) {
    Records r;
    int lineNo = 0;
    bool header = false;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (!header) {
            if (line != kHeader)
                return bad("not a records file (expected \"nightacre-records 1\")");
            header = true;
            continue;
        }
        if (line.empty()) continue;
        const auto sp = line.find(' ');
        const std::string_view name = line.substr(0, sp);
        for (const Field& f : kFields) {
            if (name != f.name) continue;
            const std::string_view num = sp == std::string_view::npos ? "" : line.substr(sp + 1);
            double v = 0;
            const auto res = std::from_chars(num.data(), num.data() + num.size(), v);
            if (num.empty() || res.ec != std::errc() || res.ptr != num.data() + num.size() ||
                !std::isfinite(v) || v < 0 || v > kMaxRecord)
                return bad(std::string(name) + " needs a number from 0 to 1e12, not " +
                           rt::printable(num));
            r.*f.value = v;
        }
    }
    if (!header) {
        error = "empty";
        return std::nullopt;
    }
    return r;
}

std::vector<std::string> records_beat(Records& r, const RunStats& stats) {
    std::vector<std::string> beaten;
    if (stats.dayReached > r.bestDay) {
        r.bestDay = stats.dayReached;
        beaten.push_back("New best: Day " + rt::string(stats.dayReached));
    }
    if (stats.peakMoney > r.mostMoney) {
        r.mostMoney = stats.peakMoney;
        beaten.push_back("Most money: $" + rt::string(stats.peakMoney));
    }
    if (stats.totalKills() > r.mostKills) {
        r.mostKills = stats.totalKills();
        beaten.push_back("Most aliens killed: " + rt::string(stats.totalKills()));
    }
    return beaten;
}

RunMemory& run_memory() {
    return gMemory;
}

void scr_watch_again() {
    gMemory.watchAsked = true;
}
NA_SCRIPT(scr_watch_again)
void scr_save_run() {
    gMemory.saveAsked = true;
}
NA_SCRIPT(scr_save_run)
