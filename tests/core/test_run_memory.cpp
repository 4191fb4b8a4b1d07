// The records kept between games: read, written, beaten or not.
#include <gtest/gtest.h>

#include "core/run_memory.h"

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

TEST(Records, WrittenTheyReadBackAndDamageIsNamed) {
    const Records r{7, 1234.5, 89};
    std::string error;
    auto back = records_parse(records_format(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    // Unknown names are skipped, Windows line ends read.
    back = records_parse("nightacre-records 1\r\nbest-day 2\r\nfuture-thing 9\r\n", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->bestDay, 2);
    struct Bad {
        const char* text;
        const char* said;
    };
    for (Bad b : {Bad{"", "empty"}, Bad{"records\n", "line 1: not a records file"},
                  Bad{"nightacre-records 1\nbest-day x\n", "line 2: best-day needs a number"},
                  Bad{"nightacre-records 1\nmost-money -5\n", "line 2"},
                  Bad{"nightacre-records 1\nmost-kills 1e400\n", "line 2"},
                  Bad{"nightacre-records 1\nbest-day 3 4\n", "line 2"}}) {
        EXPECT_FALSE(records_parse(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.said), std::string::npos) << error;
    }
}

}  // namespace
