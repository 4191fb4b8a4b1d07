// The run's statistics, read from the state dumps of recorded games and held
// against what the same dumps say of money, days and the game's end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/dump_diff.h"
#include "support/scratch.h"

namespace {

// The dump of a recorded game played to its end by the game itself.
std::map<std::string, double> dumpOf(const std::string& replay) {
    const auto out =
        test::scratch_dir() / ("stats_" + std::filesystem::path(replay).stem().string() + ".json");
    const std::string cmd = std::string("'") + NA_TEST_BINARY + "' --headless --replay '" +
                            NA_TEST_SOURCE_DIR + "/golden/" + replay + "' --dump-state '" +
                            out.string() + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto flat = test::flattenDump(ss.str(), error);
    EXPECT_TRUE(flat) << error;
    std::map<std::string, double> values;
    if (flat)
        for (const auto& [path, text] : *flat)
            if (!text.empty() && text[0] != '"') values[path] = std::stod(text);
    return values;
}

double sum(std::map<std::string, double>& d, const std::string& name, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += d[name + "[" + std::to_string(i) + "]"];
    return s;
}

TEST(RunStats, AnEconomyDayCountsItsSalesAndPurchasesAndTheGameOver) {
    auto d = dumpOf("economy_day_night.replay");
    EXPECT_EQ(d["stats.ended"], 1);
    EXPECT_EQ(d["stats.dayReached"], d["globals.playerday"]);
    EXPECT_EQ(d["stats.daysSurvived"], 1);  // the dusk of day 1, no dawn after it
    EXPECT_EQ(d["stats.nightsSurvived"], 0);
    EXPECT_EQ(d["stats.fruitSold"], 4);
    EXPECT_GT(d["stats.bought[2]"], 0);  // ammunition
    // What the game ended with is what was earned less what was spent.
    EXPECT_DOUBLE_EQ(d["stats.fruitMoney"] + d["stats.killMoney"] - sum(d, "stats.spent", 3),
                     d["globals.playercash"]);
    EXPECT_GE(d["stats.peakMoney"], d["stats.fruitMoney"] - sum(d, "stats.spent", 3));
}

TEST(RunStats, ANightOfPistolFireCountsKillsShotsAndHits) {
    auto d = dumpOf("first_night.replay");
    const double kills = sum(d, "stats.kills", 4);
    EXPECT_GT(kills, 0);
    EXPECT_EQ(d["stats.killMoney"], 5 * kills);
    EXPECT_GT(d["stats.shotsFired"], 0);
    EXPECT_GE(d["stats.shotsHit"], kills);  // each kill took at least one hit
    EXPECT_LE(d["stats.shotsHit"], d["stats.shotsFired"]);
}

}  // namespace
