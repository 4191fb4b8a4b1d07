/*
 * Turns records into text and back, and compares them with a finished game. The table kFields ties
 * each name in the file to its member, and formatting, parsing and raising all walk it, so they
 * agree on names and limits. A single RunMemory carries the records and the game-over screen's
 * requests between callers.
 */
#include "core/run_memory.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/keyed_text.h"
#include "runtime/strings.h"
#include "runtime/vars.h"

namespace {
RunMemory gMemory;
constexpr double kMaxRecord = 1e12;  // far beyond any game, short of what prints oddly

struct Field {
    const char* name;
    double Records::*value;
};
// A new record needs a row here, or it is neither written nor read.
constexpr Field kFields[] = {
    {"best-day", &Records::bestDay},
    {"most-money", &Records::mostMoney},
    {"most-kills", &Records::mostKills},
    {"first-farm-hint", &Records::firstFarmHint},
};

// A record's value as a line holds it, or nullopt.
std::optional<double> recordValue(const std::vector<std::string>& words) {
    if (words.size() != 1) return std::nullopt;
    const std::string& num = words[0];
    double v = 0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    // The whole word must be a number: "12x" stops early and is refused. from_chars also accepts
    // "inf" and "nan", which the finite test turns away.
    if (res.ec != std::errc() || res.ptr != num.data() + num.size() || !std::isfinite(v) || v < 0 ||
        v > kMaxRecord)
        return std::nullopt;
    return v;
}

std::string recordText(double v) {
    // The clamp keeps what is written inside the range recordValue() accepts.
    return rt::string(std::clamp(v, 0.0, kMaxRecord));
}

}  // namespace

std::string records_format(const Records& r) {
    rt::KeyedText k(kRecordsHeader);
    for (const Field& f : kFields) k.set(f.name, recordText(r.*f.value));
    return k.text();
}

std::optional<Records> records_parse(std::string_view text, std::string& error) {
    const std::optional<rt::KeyedText> k = rt::KeyedText::parse(text, kRecordsHeader);
    if (!k) {
        error = "not a records file (expected \"nightacre-records 1\")";
        return std::nullopt;
    }
    // From here on a result is returned even if some lines are bad, so a caller has to look at
    // error as well as the result.
    error.clear();
    Records r;
    for (const rt::KeyedText::Entry& e : k->entries()) {
        for (const Field& f : kFields) {
            if (e.key != f.name) continue;
            if (const std::optional<double> v = recordValue(e.words)) {
                // If a name comes up twice, the later good value wins, and a bad one leaves the
                // earlier value alone.
                r.*f.value = *v;
            } else {
                std::string shown;
                for (const std::string& w : e.words) shown += (shown.empty() ? "" : " ") + w;
                error += (error.empty() ? "" : "; ") + std::string("line ") +
                         std::to_string(e.line) + ": " + f.name +
                         " needs a number from 0 to 1e12, not " + rt::printable(shown);
            }
        }
    }
    return r;
}

void records_raise(rt::KeyedText& file, const Records& r) {
    for (const Field& f : kFields) {
        const auto words = file.find(f.name);
        const std::optional<double> there = words ? recordValue(*words) : std::nullopt;
        // A missing or unreadable record counts as 0. With 5 in the file and 7 in r the line
        // becomes 7; with 9 in the file it stays.
        if (r.*f.value > there.value_or(0)) file.set(f.name, recordText(r.*f.value));
    }
}

std::vector<std::string> records_beat(Records& r, const RunStats& stats) {
    std::vector<std::string> beaten;
    if (stats.assisted.any()) return beaten;
    // Equalling a record is not beating it: day 4 against a best of 4 changes nothing.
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

// Only leaves a request in the shared memory; nothing is carried out here.
void scr_watch_again() {
    gMemory.watchAsked = true;
}
NA_SCRIPT(scr_watch_again)
void scr_save_run() {
    gMemory.saveAsked = true;
}
NA_SCRIPT(scr_save_run)
