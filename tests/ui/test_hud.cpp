// The HUD the draw controller draws: the clock and the money and day texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/base_assets.h"
#include "game/obj_drawcontroller.h"
#include "game/obj_levelcontroller.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "support/farm_session_edit.h"
#include "support/harness.h"
#include "support/scratch.h"
#include "ui/hud.h"
#include "ui/obj_clock.h"

namespace {

// Looks the controller up anew on each call, so no pointer is kept from one game to the next.
// Callers use the result unchecked and need the farm room with its controller still alive.
obj_levelcontroller* lc() {
    return test::find<obj_levelcontroller>();
}

// A black field shows the HUD's layers alone.
void blackField() {
    // An opaque cover in colour 0 hides the field, so white or green pixels found afterwards come
    // from what is drawn above it. It has to be set before the step whose picture is taken.
    lc()->nightAlpha = 1;
    lc()->nightColor = 0;
}

TEST(Hud, WhiteEdgeOnlyByDayAndTextsAtTheirEdges) {
    test::Game g({.room = "room_farm", .pixels = true});
    g.mouse(600, 450);  // keep the cursor clear of the texts
    struct Case {
        double isDay, money, day;
    } cases[] = {{1, 5, 12}, {0, 5, 12}};
    // Both cases use the same money and day number, so the day flag alone accounts for the
    // difference in white pixels.
    for (const Case& c : cases) {
        test::set_day(lc()->session, c.isDay);
        test::set_money(lc()->session, c.money);
        test::set_day_number(lc()->session, c.day);
        blackField();
        g.step();
        const test::Image img = g.screenshot();
        img.save(test::shot_path(c.isDay > 0.5 ? "na_hud_day.png" : "na_hud_night.png"));
        // The money text lies in the right strip and the day text in the left one. At night the
        // expected count is exactly 0, so a single white pixel in either strip fails.
        const int whiteMoney = img.count(740, 0, 959, 40, 255, 255, 255, 30);
        const int whiteDay = img.count(0, 0, 240, 40, 255, 255, 255, 30);
        if (c.isDay > 0.5) {
            EXPECT_GT(whiteMoney, 10);
            EXPECT_GT(whiteDay, 10);
        } else {
            EXPECT_EQ(whiteMoney, 0);
            EXPECT_EQ(whiteDay, 0);
        }
        // Green text: "$   5.00" starts at 750; "Day 12" ends at 220.
        int minX = 960, maxX = -1;
        // The extremes start outside the picture, at 960 and -1, so a missing text fails the
        // ranges below. The money text counts from column 700 on and the day text up to column
        // 299; green between them affects neither.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 960; ++x) {
                if (img.count(x, y, x, y, 0, 128, 0, 30) == 0) continue;
                if (x >= 700) minX = std::min(minX, x);
                if (x < 300) maxX = std::max(maxX, x);
            }
        // The ranges leave room for the blank margin inside a glyph's cell: ink may begin up to 8
        // pixels after 750 and end up to 8 pixels before 220.
        EXPECT_GE(minX, 748);
        EXPECT_LE(minX, 758);
        EXPECT_LE(maxX, 220);
        EXPECT_GE(maxX, 212);
        // The whole part is padded to four places: a gap of three spaces after "$".
        rt::draw_set_font(baseAssets.hudFont);
        // Both ends of the gap stay a pixel inside the three spaces, clear of the cells of "$" and
        // of the first digit. The widths are valid because the HUD font was set just before.
        const int gap0 = 750 + static_cast<int>(rt::string_width("$")) + 1;
        const int gap1 = 750 + static_cast<int>(rt::string_width("$   ")) - 1;
        EXPECT_EQ(img.count(gap0, 0, gap1, 40, 0, 128, 0, 30), 0);
        // Digits must follow right after the gap; otherwise a text that was not drawn would also
        // leave the gap empty.
        EXPECT_GT(img.count(gap1 + 1, 0, 959, 40, 0, 128, 0, 30), 20);
    }
}

TEST(Hud, StatsLeaveTheDrawingStateAsLaterDrawingExpects) {
    test::Game g({.room = "room_farm", .pixels = true});
    g.step();  // a frame that draws: unseen, the stats draw nothing and set nothing
    // Each of these differs from the value expected afterwards, so the checks prove that
    // scr_draw_stats sets the state itself: bottom must become middle, centre must become left,
    // and font 3 must become -1.
    rt::draw_set_valign(rt::fa_bottom);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_font(3);
    {
        // Makes the draw controller the current instance for this direct call; the braces end that
        // before the state is checked.
        rt::SelfScope s(test::find<obj_drawcontroller>());
        scr_draw_stats();
    }
    EXPECT_EQ(rt::draw_get_valign(), rt::fa_middle);
    EXPECT_EQ(rt::draw_get_halign(), rt::fa_left);
    EXPECT_EQ(rt::draw_get_font(), -1);
    // 32768 is 128 * 256, a middle byte of 128 with the others zero: the green (0, 128, 0) that
    // the pixel counts look for.
    EXPECT_EQ(rt::draw_get_colour(), 32768);
}

TEST(Hud, ClockHandTurnsOncePerPhaseAndNeedsTheLevelController) {
    test::Game g({.room = "room_farm", .pixels = true});
    const auto* clock = test::find<obj_clock>();
    const int cx = static_cast<int>(clock->x), cy = static_cast<int>(clock->y);
    // Reads a strip of 5 rows by 13 columns to the left (-1) or right (+1) of the clock's origin.
    // It starts 5 pixels out because near the centre the hand can cover the same pixels in any
    // position.
    auto side = [&](const test::Image& img, int sign) {
        std::vector<std::uint32_t> px;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int d = 5; d < 18; ++d) px.push_back(img.at(cx + sign * d, y));
        return px;
    };
    test::set_time_left(lc()->session, 10800);  // start of a phase: pointing left
    g.step();
    const test::Image start = g.screenshot();
    start.save(test::shot_path("na_clock_start.png"));
    // The time left counts down, and the step before the picture uses up one: 5401 becomes 5400,
    // half of the 10800 steps of a phase. In the same way 8101 below becomes 8100, with a quarter
    // of the phase gone.
    test::set_time_left(lc()->session, 5401);  // half way: pointing right
    g.step();
    const test::Image half = g.screenshot();
    half.save(test::shot_path("na_clock_half.png"));
    EXPECT_NE(side(start, -1), side(half, -1));
    EXPECT_NE(side(start, +1), side(half, +1));
    // Clockwise: a quarter of the way round it points up.
    auto vertical = [&](const test::Image& img, int sign) {
        std::vector<std::uint32_t> px;
        for (int x = cx - 2; x <= cx + 2; ++x)
            for (int d = 5; d < 18; ++d) px.push_back(img.at(x, cy + sign * d));
        return px;
    };
    test::set_time_left(lc()->session, 8101);
    g.step();
    const test::Image quarter = g.screenshot();
    // The upper strip must have changed and the lower one must not. A hand turning the other way
    // would point down at this time and fail both checks.
    EXPECT_NE(vertical(quarter, -1), vertical(start, -1));
    EXPECT_EQ(vertical(quarter, +1), vertical(start, +1));

    // The face and the hand are one quad each; without a level controller only the face.
    auto quadsOfClock = [&] {
        // The quad count is a running total, so the difference isolates what this one call drew.
        const long before = rt::draw_stats_quads();
        rt::SelfScope s(test::find<obj_clock>());
        scr_draw_clock();
        return rt::draw_stats_quads() - before;
    };
    EXPECT_EQ(quadsOfClock(), 2);
    // From here on lc() has no controller to find, so nothing below may use it.
    rt::instance_destroy(lc()->id);
    EXPECT_EQ(quadsOfClock(), 1);
    g.step();  // and the room draws on without it
}

}  // namespace

namespace {

// Where any layer of the HUD's money text inked the digit after "$   ", on a
// grey field where the black layer shows as much as the white and the green.
std::vector<bool> inkOfDigit(test::Game& g, int digit, bool day) {
    // A single digit as the amount gives a text such as "$   7.00", which puts the digit under
    // test right after the three spaces.
    test::set_day(lc()->session, day ? 1 : 0);
    test::set_money(lc()->session, digit);
    lc()->nightAlpha = 1;
    lc()->nightColor = 0x808080;
    g.step();
    const test::Image img = g.screenshot();
    rt::draw_set_font(baseAssets.hudFont);
    const int x0 = 750 + static_cast<int>(rt::string_width("$   "));
    // The cell is as wide as a "0" for each digit, so the ten results have equal length and can be
    // compared pixel by pixel.
    const int x1 = x0 + static_cast<int>(rt::string_width("0"));
    std::vector<bool> ink;
    // A pixel is ink when it is within 20 of white, black or the text's green. The grey field, 128
    // in each channel, is far from all three: it differs from the green by 128 in red and blue.
    for (int y = 0; y < 32; ++y)
        for (int x = x0; x < x1; ++x)
            ink.push_back(img.count(x, y, x, y, 255, 255, 255, 20) +
                              img.count(x, y, x, y, 0, 0, 0, 20) +
                              img.count(x, y, x, y, 0, 128, 0, 20) >
                          0);
    return ink;
}

}  // namespace

TEST(Hud, EveryDigitKeepsItsOwnShapeUnderTheStackedLayers) {
    test::Game g({.room = "room_farm", .pixels = true});
    g.mouse(600, 450);
    for (bool day : {true, false}) {
        std::vector<std::vector<bool>> ink;
        for (int d = 0; d <= 9; ++d) ink.push_back(inkOfDigit(g, d, day));
        // Starting b at a + 1 compares each of the 45 pairs once. It runs by day and by night
        // because the white layer is there only by day.
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b) {
                int differ = 0;
                for (std::size_t i = 0; i < ink[a].size(); ++i) differ += ink[a][i] != ink[b][i];
                // A face whose counters fill up under the layers gives 0 for 0 and 8.
                EXPECT_GE(differ, 10) << a << " and " << b << (day ? " by day" : " by night");
            }
    }
}

namespace {

TEST(Hud, TheLastTenSecondsOfADayAreCountedDownAndEachPhaseBeginsUnderABanner) {
    test::Game g({.room = "room_farm"});
    FarmSession& s = lc()->session;
    const struct Case {
        const char* what;
        bool day;
        // left counts the steps to the end of the phase, 60 to a second, so a phase of 10800 steps
        // lasts three minutes.
        double dayNumber, left;
        // The countdown rounds up to whole seconds: 600 and 599 both give 10, and 1 gives 1, while
        // 601 is still too early to show one.
        const char *label, *countdown, *banner;
        // The banner lasts 180 steps, fading over the last 60: after 120 steps alpha is 1, after
        // 150 it is 30 / 60 = 0.5, and after 180 it is 0 and the text is empty.
        double alpha;
    } cases[] = {
        {"a game starts", true, 1, 10800, "Day 1", "", "Day 1", 1},
        {"the banner's last full step", true, 1, 10800 - 120, "Day 1", "", "Day 1", 1},
        {"its fading last second", true, 1, 10800 - 150, "Day 1", "", "Day 1", 0.5},
        {"three seconds in", true, 1, 10800 - 180, "Day 1", "", "", 0},
        {"mid-day", true, 3, 5000, "Day 3", "", "", 0},
        {"a step more than ten seconds to dusk", true, 1, 601, "Day 1", "", "", 0},
        {"ten seconds to dusk", true, 1, 600, "Day 1", "Night in 10", "", 0},
        {"a step into the tenth second", true, 1, 599, "Day 1", "Night in 10", "", 0},
        {"the day's last step", true, 2, 1, "Day 2", "Night in 1", "", 0},
        {"night falls", false, 1, 10800, "Night 1", "", "Night 1", 1},
        {"the night's last seconds are not counted", false, 1, 300, "Night 1", "", "", 0},
        {"dawn", true, 2, 10800, "Day 2", "", "Day 2", 1},
    };
    for (const Case& c : cases) {
        // No step runs between setting the clock and reading the news, so each case is judged at
        // exactly its own count.
        s.setClock(c.day, c.dayNumber, c.left);
        const PhaseNews n = phase_news(s);
        EXPECT_EQ(n.label, c.label) << c.what;
        EXPECT_EQ(n.countdown, c.countdown) << c.what;
        EXPECT_EQ(n.banner, c.banner) << c.what;
        EXPECT_NEAR(n.bannerAlpha, c.alpha, 1e-9) << c.what;
        EXPECT_EQ(n.bannerLine.empty(), n.banner.empty()) << c.what;
    }
    s.setClock(false, 1, 10800);
    EXPECT_NE(phase_news(s).bannerLine.find("jump (Space)"), std::string::npos)
        << "nightfall says how to live through it";
}

// The countdown under the deck, the night's banner across the field, the
// label and the clock's face as a player sees them.
TEST(Hud, DuskIsCountedDownNightIsAnnouncedAndTheClockShowsTheMoon) {
    test::Game g({.room = "room_farm", .pixels = true});
    g.mouse(600, 450);
    const auto* clock = test::find<obj_clock>();
    const int cx = static_cast<int>(clock->x), cy = static_cast<int>(clock->y);
    auto amber = [](const test::Image& img) {
        return img.count(380, 108, 580, 140, 255, 184, 74, 30);
    };
    // Looks at the lower part of the clock, 4 to 15 pixels below its centre. A shade between the
    // two blues can be counted twice, which is why the sum is compared only with 0 and a loose
    // 100.
    auto nightBlue = [&](const test::Image& img) {
        return img.count(cx - 15, cy + 4, cx + 15, cy + 15, 43, 53, 100, 24) +
               img.count(cx - 15, cy + 4, cx + 15, cy + 15, 29, 35, 70, 24);
    };
    // The field under the banner's band against the field just below it.
    auto band = [](const test::Image& img) {
        auto light = [&](int y0, int y1) {
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 20; x < 180; ++x) sum += img.r(x, y) + img.g(x, y) + img.b(x, y);
            return sum;
        };
        // The two areas are equal in size, 160 by 60 pixels, so their ratio does not depend on how
        // dark the field is. It stays near 1 without a banner and drops when the upper area is
        // darkened.
        return light(174, 234) / light(240, 300);
    };
    test::set_time_left(lc()->session, 20 * 60);
    g.step();
    const test::Image day = g.screenshot();
    EXPECT_EQ(amber(day), 0);
    // After the step 419 steps are left, which round up to 7 seconds. The 20 seconds used before
    // are outside the counted ten.
    test::set_time_left(lc()->session, 7 * 60);
    g.step();
    const test::Image countdown = g.screenshot();
    countdown.save(test::shot_path("na_hud_countdown.png"));
    EXPECT_GT(amber(countdown), 40) << "Night in 7";
    EXPECT_EQ(nightBlue(countdown), 0) << "the sun's face by day";
    // Of these 450 steps about 420 finish the day, so the picture is taken some 30 steps into the
    // night, while the banner is at full strength.
    g.step(7 * 60 + 30);
    ASSERT_FALSE(lc()->session.day());
    const test::Image nightfall = g.screenshot();
    nightfall.save(test::shot_path("na_hud_nightfall.png"));
    EXPECT_EQ(amber(nightfall), 0);
    EXPECT_GT(nightBlue(nightfall), 100) << "the moon's face by night";
    EXPECT_LT(band(nightfall), 0.7) << "the banner's band";
    EXPECT_GT(band(day), 0.8);
    // Another 180 steps make about 210 since nightfall, past the banner's 180.
    g.step(3 * 60);
    EXPECT_GT(band(g.screenshot()), 0.8) << "gone after three seconds";
}

}  // namespace
