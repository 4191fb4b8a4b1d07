// The browser build writes and reads numbers through its own <charconv>
// (runtime/web_compat.h): every text must be the one this C++ library gives,
// or a recording, a journal or a settings file would differ between the two.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/web_compat.h"

namespace {

std::string nativeText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string webText(double v) {
    char buf[64];
    const auto r = na_web::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

double fromBits(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// What a game writes (positions, money, volumes, mouse moves scaled from a
// window's pixels), the edges of the quick path, and doubles of any bits.
std::vector<double> numbers() {
    std::vector<double> out;
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> field(0, 2000), unit(0, 1);
    for (int i = 0; i < 300000; ++i) out.push_back(field(rng));
    for (int i = 0; i < 50000; ++i) {
        const double px = double(rng() % 2561);
        out.push_back(px * 960.0 / double(1 + rng() % 2560));  // canvas to room pixels
        out.push_back(-unit(rng) * std::pow(10.0, double(int(rng() % 40) - 20)));
        out.push_back(double(rng() % 100000) / double(1 + rng() % 1000));
    }
    for (int k = -12; k <= 19; ++k) {
        const double p = std::pow(10.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 0.5 * p, 2.5 * p,
                         9.5 * p, 1.25 * p})
            out.push_back(v);
    }
    for (int k = -40; k <= 64; ++k) {
        const double p = std::ldexp(1.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 3 * p})
            out.push_back(v);
    }
    for (std::int64_t n = -3000; n <= 3000; ++n) {
        out.push_back(double(n));
        out.push_back(double(n) / 4);
        out.push_back(double(n) / 10);
        out.push_back(double(n) * 0.05);
    }
    for (double v :
         {0.0, -0.0, 1e-10, 1e18, 9007199254740992.0, 9007199254740993.0, 123456789012345678.0,
          0.1 + 0.2, 1.0 / 3, 2.0 / 3, 5e-324, 2.2250738585072014e-308,
          std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()})
        out.insert(out.end(), {v, -v});
    for (int i = 0; i < 20000; ++i) {
        const double v = fromBits(rng());
        if (std::isfinite(v)) out.push_back(v);
    }
    return out;
}

TEST(WebCompat, NumbersAreWrittenAndReadAsThisLibraryDoes) {
    int wrong = 0, misread = 0;
    for (const double v : numbers()) {
        const std::string want = nativeText(v), got = webText(v);
        if (got != want && ++wrong <= 10) ADD_FAILURE() << "written " << got << ", want " << want;
        // Read back: the value itself, as this library reads it, from its
        // shortest text and from all 17 digits of it.
        char all[64];
        const int n = std::snprintf(all, sizeof all, "%.17g", v);
        for (const std::string& text : {want, std::string(all, std::size_t(n))}) {
            double mine = 1, theirs = 2;
            const auto a = na_web::from_chars(text.data(), text.data() + text.size(), mine);
            const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
            if ((a.ec != b.ec || a.ptr != b.ptr || std::memcmp(&mine, &theirs, sizeof mine) != 0) &&
                ++misread <= 10)
                ADD_FAILURE() << "read " << text << " as " << webText(mine) << ", want "
                              << nativeText(theirs);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(misread, 0);
}

}  // namespace
