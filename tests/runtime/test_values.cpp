// Maths helpers, the random generator and number printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <vector>

#include "runtime/mathx.h"
#include "runtime/random.h"
#include "runtime/strings.h"

namespace {

// Checks the numeric helpers mostly through tables of inputs and expected results: angles and
// distances, integer division, colours, the random generator, and the printing and reading of
// text. Two kinds of check work differently. Some results are pinned to exact bits or exact draws,
// so a change in the order of calls breaks them even when each value is still right. Others
// compare against a reference, such as the long double functions or printf, over thousands of
// generated values.
TEST(Maths, PointDirectionIsDegreesAnticlockwiseFromRightWithYDown) {
    struct Case {
        double dx, dy, dir;
    };
    const Case cases[] = {
        {1, 0, 0},     {0, -1, 90},  {-1, 0, 180}, {0, 1, 270}, {1, -1, 45},
        {-1, -1, 135}, {-1, 1, 225}, {1, 1, 315},  {0, 0, 0},   {3, -4, 53.13010235415598},
    };
    // The start at (10, 20) shows that only the difference between the points counts. For (3, -4)
    // the line goes right and up, and the angle is atan(4 / 3), about 53.13 degrees.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        EXPECT_NEAR(rt::point_direction(10, 20, 10 + c.dx, 20 + c.dy), c.dir, 1e-12);
    }
    // Just below the x axis on the right: close to 360 but never 360 itself.
    const double d = rt::point_direction(0, 0, 1, 1e-17);
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 360.0);
}

TEST(Maths, LengthdirIsExactAtCardinalAnglesInAnyTurn) {
    // The cosine of 90 degrees taken through radians comes out near 6e-17 and not 0, so these
    // exact comparisons need the quarter turns to be treated apart, also after whole turns, as in
    // -720 + 90 = -630.
    for (double turn : {-720.0, -360.0, 0.0, 360.0, 1080.0}) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(rt::lengthdir_x(5, turn + 0), 5);
        EXPECT_EQ(rt::lengthdir_y(5, turn + 0), 0);
        EXPECT_EQ(rt::lengthdir_x(5, turn + 90), 0);
        EXPECT_EQ(rt::lengthdir_y(5, turn + 90), -5);
        EXPECT_EQ(rt::lengthdir_x(5, turn + 180), -5);
        EXPECT_EQ(rt::lengthdir_y(5, turn + 180), 0);
        EXPECT_EQ(rt::lengthdir_x(5, turn + 270), 0);
        EXPECT_EQ(rt::lengthdir_y(5, turn + 270), 5);
    }
    // EXPECT_EQ takes -0 and +0 as equal, so the sign has to be asked for separately.
    EXPECT_FALSE(std::signbit(rt::lengthdir_y(5, 0)));  // a flat move leaves y at +0
}

TEST(Maths, LengthdirAndPointDirectionAgreeAllRound) {
    for (double dir = 0; dir < 360; dir += 7.5) {
        SCOPED_TRACE(dir);
        const double x = rt::lengthdir_x(3, dir), y = rt::lengthdir_y(3, dir);
        EXPECT_NEAR(rt::point_distance(0, 0, x, y), 3, 1e-12);
        EXPECT_NEAR(rt::point_direction(0, 0, x, y), dir, 1e-9);
    }
    EXPECT_NEAR(rt::lengthdir_x(2, 60), 1, 1e-15);
    EXPECT_NEAR(rt::lengthdir_y(2, 30), -1, 1e-15);
    EXPECT_TRUE(std::isnan(rt::lengthdir_x(1, INFINITY)));  // no crash, no made-up direction
}

// The functions behind the game state: within their error bound of an
// extended-precision reference, fine at the edges, and pinned bit for bit, since recordings made
// on one platform replay on the others only if these bits never move.
std::uint64_t bitsOf(double v) {
    // Comparing bits keeps apart values that compare equal as numbers, such as +0 and -0; memcpy
    // reads them without breaking the aliasing rules.
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Measures an error in steps between neighbouring doubles at the size of want: at 1.0 the step
// upwards is 2^-52, so an error of 2^-53 counts as 0.5. The subtraction uses the unrounded
// reference, since rounding it first would hide part of the error.
double ulpsApart(double got, long double want) {
    const double w = static_cast<double>(want);
    const double ulp = std::nextafter(std::fabs(w), INFINITY) - std::fabs(w);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

TEST(Maths, StateFunctionsAreWithinOneUlpAndPinnedBitForBit) {
    std::uint64_t state = 99, hash = 1469598103934665603ull;
    const auto next = [&] {  // uniform in [-1, 1)
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits divided by 2^52 give [0, 2), and taking off 1 centres that on 0.
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    };
    // The hash depends on order: another loop count, one more draw from next or a swapped pair of
    // mix calls would change the pinned value even with every function unchanged.
    const auto mix = [&](double v) { hash = (hash ^ bitsOf(v)) * 1099511628211ull; };
    double worst = 0, worstAtan2 = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each declarator finishes before the next begins, so a, x and y take their draws in this
        // order.
        const double a = next() * 0.8, x = next() * 1000,
                     y = next() * 1000;  // a within the reduced range
        double s, c;
        rt::sin_cos(a, s, c);
        const double t = rt::arctan2(y, x), h = rt::hypotenuse(x, y);
        worst = std::max(
            {worst, ulpsApart(s, sinl(a)), ulpsApart(c, cosl(a)), ulpsApart(h, hypotl(x, y))});
        // arctan2 has a looser bound than the others, 2 ulps and not 1, so its worst case is kept
        // apart.
        worstAtan2 = std::max(worstAtan2, ulpsApart(t, atan2l(y, x)));
        mix(s);
        mix(c);
        mix(t);
        mix(h);
    }
    EXPECT_LT(worst, 1.0);
    EXPECT_LT(worstAtan2, 2.0);
    EXPECT_EQ(hash, 0x3076fd483ee8ca53ull) << std::hex << hash;

    double s, c;
    rt::sin_cos(1e22, s, c);  // far outside the reduced range: the long reduction
    EXPECT_NEAR(s, -0.8522008497671888, 1e-15);
    // Squaring 3e300 directly would give infinity, and squaring the 3e-310 of the next check would
    // give 0.
    EXPECT_EQ(rt::hypotenuse(3e300, 4e300), 5e300);  // no overflow on the way
    EXPECT_EQ(rt::hypotenuse(3e-310, 4e-310), 5e-310);
    // An infinite side wins over a NaN, as with the standard hypot.
    EXPECT_EQ(rt::hypotenuse(-INFINITY, NAN), INFINITY);
    EXPECT_EQ(rt::arctan2(0.0, -1.0), std::numbers::pi);
    EXPECT_TRUE(std::isnan(rt::arctan2(NAN, 1.0)));
}

TEST(Maths, IdivTruncatesTowardsZeroAndNeverOverflows) {
    struct Case {
        double a, b;
        int q;
    };
    // A divisor of 0 and a NaN both give 0, and quotients too large for int stop at its limits.
    // Truncation shows in -95 / 32 = -2.97, which becomes -2 and not -3.
    const Case cases[] = {
        {960, 32, 30}, {95, 32, 2},         {96, 32, 3},          {31.99, 32, 0},
        {-95, 32, -2}, {95, -32, -2},       {-1, 32, 0},          {7, 0, 0},
        {NAN, 32, 0},  {1e300, 1, INT_MAX}, {-1e300, 1, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " div " << c.b);
        EXPECT_EQ(rt::idiv(c.a, c.b), c.q);
    }
}

TEST(Maths, Clamp) {
    EXPECT_EQ(rt::clamp(5, 0, 10), 5);
    EXPECT_EQ(rt::clamp(-1, 0, 10), 0);
    EXPECT_EQ(rt::clamp(11, 0, 10), 10);
}

TEST(Maths, MergeColorMixesEachChannelAndRounds) {
    // Red sits in the low byte: 65535 is red and green at 255, 16711680 is blue at 255, so halfway
    // between them every channel is 127.5.
    EXPECT_EQ(rt::merge_color(65535, 16711680, 0), 65535);
    EXPECT_EQ(rt::merge_color(65535, 16711680, 1), 16711680);
    EXPECT_EQ(rt::merge_color(65535, 16711680, 0.5),
              rt::make_color_rgb(128, 128, 128));  // 127.5 rounds up
    // A quarter of the way: 10 + 2.5 = 12.5 rounds to 13, 20 + 10 = 30, and 200 - 25 = 175.
    EXPECT_EQ(
        rt::merge_color(rt::make_color_rgb(10, 20, 200), rt::make_color_rgb(20, 60, 100), 0.25),
        rt::make_color_rgb(13, 30, 175));
    // Health below 0 or above the maximum still gives a colour between the two.
    EXPECT_EQ(rt::merge_color(16711935, 16777215, -0.5), 16711935);
    EXPECT_EQ(rt::merge_color(16711935, 16777215, 1.5), 16777215);
    // A NaN amount leaves the first colour.
    EXPECT_EQ(rt::merge_color(128, 16777215, NAN), 128);
}

TEST(Maths, ColourChannels) {
    const rt::Color c = rt::make_color_rgb(1, 2, 3);
    EXPECT_EQ(c, 3 * 65536 + 2 * 256 + 1);
    EXPECT_EQ(rt::color_red(c), 1);
    EXPECT_EQ(rt::color_green(c), 2);
    EXPECT_EQ(rt::color_blue(c), 3);
    // Channels are clamped to 0..255; packed as it is, 300 would spill over into green.
    EXPECT_EQ(rt::make_color_rgb(300, -5, 255), rt::make_color_rgb(255, 0, 255));
}

// Takes n numbers from the one shared generator, so the result depends on the last seed and on
// every draw since.
std::vector<double> draws(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(rt::random(1000));
    return v;
}

class Random : public testing::Test {
  protected:
    // The forced seed is global and would otherwise carry over into later tests that call
    // randomize.
    void TearDown() override { rt::random_force_seed(false, 0); }
};

TEST_F(Random, SameSeedSameSequence) {
    rt::random_set_seed(7);
    const auto a = draws(50);
    // Seeding with 8 in between moves the generator away, so the third list can match the first
    // only if seeding resets the whole state.
    rt::random_set_seed(8);
    const auto b = draws(50);
    rt::random_set_seed(7);
    EXPECT_EQ(draws(50), a);
    EXPECT_NE(a, b);
    EXPECT_EQ(rt::random_get_seed(), 7u);
}

// Recorded replays depend on these numbers: changing the generator breaks them.
TEST_F(Random, SequenceIsPinned) {
    rt::random_set_seed(7);
    // A braced list is evaluated from left to right, unlike function arguments, which fixes the
    // draw that each call gets.
    const int got[] = {rt::irandom(1000000), rt::irandom(1000000), rt::irandom(1000000),
                       rt::irandom_range(-5, 5), rt::choose({10, 20, 30})};
    const int pinned[] = {328508, 334387, 221523, 3, 30};
    EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(pinned)))
        << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3] << ", " << got[4];
}

TEST_F(Random, RangesHoldAndReachBothEnds) {
    rt::random_set_seed(1);
    std::set<int> seen, seenNeg, seenRange, seenSwapped;
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 4000; ++i) {
        const double r = rt::random(10);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        const double rr = rt::random_range(-2, 3);
        ASSERT_GE(rr, -2);
        ASSERT_LT(rr, 3);
        lo = std::min(lo, rr);
        hi = std::max(hi, rr);
        seen.insert(rt::irandom(3));
        // A negative bound gives whole numbers from it up to 0, both included. The range calls
        // below take their two ends in either order.
        seenNeg.insert(rt::irandom(-3));
        seenRange.insert(rt::irandom_range(4, 6));
        seenSwapped.insert(rt::irandom_range(6, 4));
    }
    // The upper end itself is never returned, so what is asked is to come within 0.1 of each end.
    EXPECT_LT(lo, -1.9);
    EXPECT_GT(hi, 2.9);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(seenNeg, (std::set<int>{-3, -2, -1, 0}));
    EXPECT_EQ(seenRange, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(seenSwapped, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(rt::irandom(0), 0);
    EXPECT_EQ(rt::random(0), 0);
    EXPECT_EQ(rt::random_range(2, 2), 2);
    // With 32-bit ints this span holds 2^32 values, too many for an int or an unsigned to count.
    // Any int is a valid answer, so the value goes unchecked.
    const int wide = rt::irandom_range(INT_MIN, INT_MAX);  // the full span must not overflow
    (void)wide;
}

TEST_F(Random, IrandomAndChooseAreUniform) {
    rt::random_set_seed(3);
    const int n = 60000;
    int counts[6] = {}, chosen[3] = {};
    for (int i = 0; i < n; ++i) {
        ++counts[rt::irandom(5)];
        // The three choices are their own indices into chosen.
        ++chosen[static_cast<int>(rt::choose({0.0, 1.0, 2.0}))];
    }
    // Each of the six results is expected 10000 times, give or take 1000, and each of the three
    // choices 20000 times, give or take 2000.
    for (int c : counts) EXPECT_NEAR(c, n / 6, n / 60);  // within 10 %
    for (int c : chosen) EXPECT_NEAR(c, n / 3, n / 30);
    EXPECT_EQ(rt::choose(std::initializer_list<int>{}), 0);
    EXPECT_EQ(rt::choose({42}), 42);
}

TEST_F(Random, RandomizeUsesTheForcedSeedOrAFreshOneThatCanBeReplayed) {
    rt::random_set_seed(42);
    const auto expected = draws(20);
    rt::random_force_seed(true, 42);
    // Seed 1 moves the generator off 42, so the match below has to come from randomize taking the
    // forced seed.
    rt::random_set_seed(1);
    rt::randomize();
    EXPECT_EQ(rt::random_get_seed(), 42u);
    EXPECT_EQ(draws(20), expected);

    rt::random_force_seed(false, 0);
    rt::randomize();
    const std::uint64_t seed = rt::random_get_seed();
    EXPECT_NE(seed, 42u);
    const auto fresh = draws(20);
    rt::random_set_seed(seed);  // what a recording does with the seed it wrote
    EXPECT_EQ(draws(20), fresh);
}

TEST(Strings, WholeNumbersHaveNoFractionOthersTwoDecimals) {
    struct Case {
        double v;
        const char* text;
    };
    // A value very close to a whole number prints as that number, so 1 - 1e-12 gives "1". -0.001
    // is not that close: it gets two decimals, and loses its sign because they are all zero.
    const Case cases[] = {
        {3, "3"},           {-2, "-2"},
        {0, "0"},           {-0.0, "0"},
        {0.75, "0.75"},     {0.75 + 0.05 * 10, "1.25"},
        {0.1, "0.10"},      {0.05, "0.05"},
        {2.5, "2.50"},      {-0.25, "-0.25"},
        {0.1 * 3, "0.30"},  {1 - 1e-12, "1"},
        {-3 + 1e-12, "-3"}, {1e15, "1000000000000000"},
        {-0.001, "0.00"},   {NAN, "nan"},
        {INFINITY, "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::string(c.v), c.text);
    }
    EXPECT_EQ(rt::string(std::string_view("Day")), "Day");
}

TEST(Strings, StringFormatPadsTheWholePart) {
    struct Case {
        double v;
        int total, dec;
        const char* text;
    };
    // total is the width of the whole part, sign included, and not of the full text: 5 with 4 and
    // 2 gives 4 + 1 + 2 = 7 characters. Longer numbers are not cut, and negative counts act as 0.
    // Without decimals 2.5 gives "2", as the tie goes to the even digit.
    const Case cases[] = {
        {5, 4, 2, "   5.00"}, {1234.5, 4, 2, "1234.50"}, {123456, 4, 2, "123456.00"},
        {0, 4, 2, "   0.00"}, {-5, 4, 2, "  -5.00"},     {5, 3, 0, "  5"},
        {5, 0, 0, "5"},       {0.999, 1, 2, "1.00"},     {-0.001, 4, 2, "   0.00"},
        {2.5, 1, -3, "2"},    {7, -2, 1, "7.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " " << c.total << " " << c.dec);
        EXPECT_EQ(rt::string_format(c.v, c.total, c.dec), c.text);
    }
    // Wild widths and huge numbers give a bounded string, not a crash.
    EXPECT_LE(rt::string_format(1, 1 << 30, 1 << 30).size(), 300u);
    // 1e300 has 301 digits before the point, and none of them is dropped.
    EXPECT_GT(rt::string_format(1e300, 4, 2).size(), 300u);
    // NaN is padded to the width of the whole part alone, with no point or decimals.
    EXPECT_EQ(rt::string_format(NAN, 4, 2), " nan");
}

// Numbers are printed without printf, so they must still read as printf reads them:
// ties, the edge of exact integers, tiny and huge values, every count of decimals.
TEST(Strings, Utf8IsReadOneCharacterAtATimeAndBadBytesOneByOne) {
    struct Case {
        std::string_view text;
        std::vector<char32_t> chars;
    };
    // C3 AB carries 3 and 2B: 3 * 64 + 43 = 235, which is EB. Malformed input costs one U+FFFD for
    // each byte, so the three bytes of the surrogate give three.
    const Case cases[] = {
        {"az", {'a', 'z'}},
        {"Zo\xc3\xab", {'Z', 'o', 0xEB}},
        {"\xc5\x81\xe2\x82\xac\xf0\x9f\x8c\xbd", {0x141, 0x20AC, 0x1F33D}},
        {"\xc3", {0xFFFD}},                                      // cut short at the end
        {"\xc3(", {0xFFFD, '('}},                                // a lead byte without its follower
        {"\x80\xbf", {0xFFFD, 0xFFFD}},                          // followers alone
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},                          // an overlong '/'
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"\xff", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // utf8_next moves i past what it read, so the loop has no increment of its own and ends
        // only because each call consumes at least one byte.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(rt::utf8_next(c.text, i));
        EXPECT_EQ(got, c.chars) << rt::printable(c.text);
    }
}

TEST(Strings, PrintingAgreesWithPrintf) {
    std::vector<double> values = {0.125,
                                  0.375,
                                  2.675,
                                  1.005,
                                  -1.005,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  1e15 - 0.5,
                                  1e15,
                                  1e15 + 2,
                                  9007199254740993.0,
                                  1e-300,
                                  -1e-9,
                                  123456.785,
                                  1e22};
    std::uint64_t bits = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < 20000; ++i) {  // a fixed pseudo-random spread of magnitudes and signs
        // This xorshift needs a state other than 0, since 0 would map to itself for good.
        bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
        // The fraction lies in [0, 1) and the exponent in -20..59, so magnitudes stay below 2^59.
        const double mag =
            std::ldexp(static_cast<double>(bits >> 11) / 9007199254740992.0, int(bits % 80) - 20);
        values.push_back((bits & 1) ? -mag : mag);
        values.push_back(std::round(mag * 100) / 100);
    }
    char want[512];
    for (double v : values) {
        for (int dec : {0, 1, 2, 5}) {
            // The width given to printf covers the full text, so the point and the decimals are
            // added to the 4 of the whole part.
            std::snprintf(want, sizeof want, "%*.*f", dec > 0 ? 5 + dec : 4, dec, v);
            std::string w = want;
            if (w.find_first_of("123456789") == std::string::npos) {  // "-0.00" shows no sign
                // Putting a space in place of the sign keeps the width, so the two texts still
                // line up.
                const auto m = w.find('-');
                if (m != std::string::npos) w[m] = ' ';
            }
            ASSERT_EQ(rt::string_format(v, 4, dec), w) << v << " with " << dec << " decimals";
        }
    }
}

}  // namespace
