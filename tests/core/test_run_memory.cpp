// The records kept between games: read, written, beaten or not.
#include <gtest/gtest.h>

#include "core/run_memory.h"
#include "runtime/keyed_text.h"

namespace {

TEST(Records, AGameBeatsOnlyWhatItExceeds) {
    struct Case {
        double day, money, kills;
        std::vector<std::string> said;
    };
    // clang-format off
    const Case cases[] = {
        {3, 100, 10, {}},  // equal is no record
        {4, 100, 10, {"New best: Day 4"}},
        {2, 250, 11, {"Most money: $250", "Most aliens killed: 11"}},
        {5, 300, 12, {"New best: Day 5", "Most money: $300", "Most aliens killed: 12"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Records r{3, 100, 10};
        RunStats s;
        s.dayReached = c.day;
        s.peakMoney = c.money;
        s.kills = {c.kills - 1, 1, 0, 0};
        EXPECT_EQ(records_beat(r, s), c.said) << c.day;
        EXPECT_EQ(r.bestDay, std::max(3.0, c.day));
        EXPECT_EQ(r.mostKills, std::max(10.0, c.kills));
    }
}

TEST(Records, AGamePlayedWithAssistsBeatsNone) {
    Records r{3, 100, 10};
    RunStats s;
    s.dayReached = 9;
    s.peakMoney = 5000;
    s.kills = {40, 0, 0, 0};
    for (const core::Assists a : {core::Assists{70, false, false}, core::Assists{100, true, false},
                                  core::Assists{100, false, true}}) {
        s.assisted = a;
        EXPECT_TRUE(records_beat(r, s).empty());
        EXPECT_EQ(r, (Records{3, 100, 10}));
    }
}

TEST(Records, WrittenTheyReadBackAndDamageIsNamed) {
    const Records r{7, 1234.5, 89, 1};
    std::string error;
    auto back = records_parse(records_format(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    // Unknown names are skipped, Windows line ends read.
    back = records_parse("nightacre-records 1\r\nbest-day 2\r\nfuture-thing 9\r\n", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->bestDay, 2);
    // A byte order mark, as Windows Notepad writes one, is no damage.
    back = records_parse("\xEF\xBB\xBFnightacre-records 1\nmost-kills 12\n", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->mostKills, 12);
    EXPECT_EQ(error, "");
    for (const char* text : {"", "records\n", "\xFF\xFEn\0i\0"}) {
        EXPECT_FALSE(records_parse(text, error)) << text;
        EXPECT_NE(error.find("not a records file"), std::string::npos) << error;
    }
    // A damaged line costs its own record only.
    struct Bad {
        const char* line;
        const char* said;
    };
    for (Bad b : {Bad{"best-day x", "line 3: best-day needs a number"},
                  Bad{"most-money -5", "line 3: most-money needs"},
                  Bad{"most-kills 1e400", "line 3: most-kills needs"},
                  Bad{"best-day 3 4", "line 3: best-day needs"}}) {
        back = records_parse(std::string("nightacre-records 1\nmost-kills 40\n") + b.line + "\n",
                             error);
        ASSERT_TRUE(back) << b.line;
        EXPECT_NE(error.find(b.said), std::string::npos) << error;
        EXPECT_EQ(back->mostKills, 40) << b.line;
    }
}

// Written back, a record moves only where this game beat it; every other line,
// another game's or a newer game's, stays as it was.
TEST(Records, RaisedOnlyWhereBeatenAndTheRestKeptAsWritten) {
    auto file = rt::KeyedText::parse(
        "nightacre-records 1\n# by hand\nbest-day 50\nfirst-farm 1\nmost-money 10\n",
        kRecordsHeader);
    ASSERT_TRUE(file);
    records_raise(*file, Records{3, 250, 7});
    EXPECT_EQ(file->text(),
              "nightacre-records 1\n# by hand\nbest-day 50\nfirst-farm 1\nmost-money 250\n"
              "most-kills 7\n");
}

}  // namespace
