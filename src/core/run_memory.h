#pragma once
// What the game keeps of its games outside the game state: the records, what the
// last game beat, and what the game-over screen asks of the frame loop. Nothing
// here enters the dump or the checksum; headless runs and replays keep no records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_stats.h"

struct Records {
    double bestDay = 0;
    double mostMoney = 0;  // held at once
    double mostKills = 0;  // in one game
    bool operator==(const Records&) const = default;
};

// records.txt: a header line "nightacre-records 1", then "best-day N",
// "most-money N", "most-kills N" (each optional; unknown names are skipped).
std::string records_format(const Records& r);
// nullopt with "line N: ..." in `error` when the text is damaged.
std::optional<Records> records_parse(std::string_view text, std::string& error);
// Raises the records `stats` beat and says each as the game-over screen shows it.
std::vector<std::string> records_beat(Records& r, const RunStats& stats);

struct RunMemory {
    bool keepsRecords = false;  // a played run with its settings folder
    Records records;
    std::vector<std::string> beaten;  // for the game that just ended
    std::string saved;                // where the last run was saved, or why it was not
    bool watchAsked = false;
    bool saveAsked = false;
};
RunMemory& run_memory();

// The game-over screen's buttons and key.
void scr_watch_again();
void scr_save_run();
