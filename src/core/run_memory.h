#pragma once
// What the game keeps of its games outside the game state: the records, what the
// last game beat, and what the game-over screen asks of the frame loop. Nothing
// here enters the dump or the checksum; headless runs and replays keep no records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_stats.h"

namespace rt {
class KeyedText;
}

struct Records {
    double bestDay = 0;
    double mostMoney = 0;      // held at once
    double mostKills = 0;      // in one game
    double firstFarmHint = 0;  // 1 once a first farm showed its hint: never again
    bool operator==(const Records&) const = default;
};

// records.txt: a header line "nightacre-records 1", then "best-day N",
// "most-money N", "most-kills N", "first-farm-hint 1" (each optional; unknown
// names are skipped).
inline constexpr std::string_view kRecordsHeader = "nightacre-records 1";
std::string records_format(const Records& r);
// The records of every whole line; "line N: ..." in `error` for each line that
// is not (that record starts afresh). nullopt when it is no records file.
std::optional<Records> records_parse(std::string_view text, std::string& error);
// Raises each record of the file to r's where r's is higher; the rest of the
// file (other records, a newer game's, comments) stays as it is.
void records_raise(rt::KeyedText& file, const Records& r);
// Raises the records `stats` beat and says each as the game-over screen shows it.
// A game played with assists beats none.
std::vector<std::string> records_beat(Records& r, const RunStats& stats);

struct RunMemory {
    bool keepsRecords = false;  // a played run with its settings folder
    Records records;
    std::vector<std::string> beaten;  // for the game that just ended
    std::string saved;                // where the last run was saved, or why it was not
    bool hintShowing = false;         // the first farm's hint, until it is put away
    bool watchAsked = false;
    bool saveAsked = false;
};
RunMemory& run_memory();

// The game-over screen's buttons and key.
void scr_watch_again();
void scr_save_run();
