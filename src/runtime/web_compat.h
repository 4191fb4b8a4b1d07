#pragma once
// What the browser toolchain's C++ library (emscripten 3.1.6's libc++ 13)
// lacks of C++20, given for the browser build alone (included before every
// file there): std::bit_cast and the floating-point <charconv>. The game's
// text of a number stays the same: the shortest form that reads back as the
// same double, chosen as the standard says, and the fixed form rounded exactly
// (musl's printf and strtod, which round correctly). The forms themselves are
// in na_web, where a native test holds them to its own C++ library's.
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <version>

namespace na_web {

using std::chars_format;
using std::errc;
using std::from_chars_result;
using std::to_chars_result;

// mantissa x 10^exp10 rounded to the nearest double (ties to even), where
// that is quick to know exactly; false leaves it to strtod.
inline bool decimal(unsigned long long mantissa, int digits, int exp10, double& out) {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissa == 0) {
        out = 0;
        return true;
    }
    if (exp10 < -22 || exp10 > 22) return false;
    if (digits <= 15) {
        // Both exact doubles: one operation rounds correctly.
        const double m = static_cast<double>(mantissa);
        out = exp10 < 0 ? m / kTens[-exp10] : m * kTens[exp10];
        return true;
    }
    if (exp10 >= 0) return false;
    // More digits than a double holds, divided by 10^k: an estimate within an
    // ulp or two, then the one whose half-ulp interval holds the value, found
    // by exact comparison in 128-bit integers (x = m / (5^k 2^k)).
    __extension__ typedef unsigned __int128 u128;  // GCC and Clang have it everywhere
    const int k = -exp10;
    unsigned long long five = 1;
    for (int i = 0; i < k; ++i) five *= 5;
    auto nearest = [&](double c) {
        const auto bits = __builtin_bit_cast(unsigned long long, c);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        const unsigned long long m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
        // Subnormals, and powers of two (whose lower neighbour is nearer): strtod's.
        if (biased == 0 || biased == 0x7ff || m == (1ull << 52)) return false;
        const int shift = biased - 1075 - 1 + k;  // c = m 2^(biased - 1075)
        u128 below = static_cast<u128>(2 * m - 1) * five,
             above = static_cast<u128>(2 * m + 1) * five;
        u128 x = mantissa;
        if (shift >= 0) {
            if (shift > 20) return false;
            below <<= shift;
            above <<= shift;
        } else {
            if (-shift > 63) return false;
            x <<= -shift;
        }
        return (x > below && x < above) || ((x == below || x == above) && m % 2 == 0);
    };
    const double estimate = static_cast<double>(mantissa) / kTens[k];
    const auto bits = __builtin_bit_cast(unsigned long long, estimate);
    for (const unsigned long long b : {bits, bits - 1, bits + 1}) {
        const double c = __builtin_bit_cast(double, b);
        if (nearest(c)) {
            out = c;
            return true;
        }
    }
    return false;
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    char buf[512];
    const int n = fmt == chars_format::fixed
                      ? std::snprintf(buf, sizeof buf, "%.*f", precision, value)
                      : std::snprintf(buf, sizeof buf, "%.*e", precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

inline constexpr unsigned long long kTens[] = {1ull,
                                               10ull,
                                               100ull,
                                               1000ull,
                                               10000ull,
                                               100000ull,
                                               1000000ull,
                                               10000000ull,
                                               100000000ull,
                                               1000000000ull,
                                               10000000000ull,
                                               100000000000ull,
                                               1000000000000ull,
                                               10000000000000ull,
                                               100000000000000ull,
                                               1000000000000000ull,
                                               10000000000000000ull,
                                               100000000000000000ull,
                                               1000000000000000000ull,
                                               10000000000000000000ull};

// d (of `digits` digits) x 10^exp10 read as a double is a.
inline bool reads_back(unsigned long long d, int digits, int exp10, double a) {
    double back = 0;
    if (!decimal(d, digits, exp10, back)) {
        char text[40];
        std::snprintf(text, sizeof text, "%llue%d", d, exp10);
        back = std::strtod(text, nullptr);
    }
    return back == a;
}

// d.ddde+XX as printf writes it, d of `digits` digits with the first at 10^exp10.
inline int scientific(char* out, bool negative, unsigned long long d, int digits, int exp10) {
    char ds[24];
    std::snprintf(ds, sizeof ds, "%llu", d);
    int n = 0;
    if (negative) out[n++] = '-';
    out[n++] = ds[0];
    if (digits > 1) {
        out[n++] = '.';
        std::memcpy(out + n, ds + 1, static_cast<size_t>(digits - 1));
        n += digits - 1;
    }
    return n +
           std::snprintf(out + n, 8, "e%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
}

// Of the two decimals of a digit count around a power of two, the nearer may
// lie below it, where the doubles are twice as close, and not read back while
// the upper one does: then the upper one is the shortest form. d and exp10 are
// moved to it when it reads back.
inline bool upper_reads_back(unsigned long long& d, int digits, int& exp10, double a) {
    unsigned long long up = d + 1;
    int e = exp10;
    if (up == kTens[digits]) {
        up = kTens[digits - 1];
        ++e;
    }
    if (!reads_back(up, digits, e - digits + 1, a)) return false;
    d = up;
    exp10 = e;
    return true;
}

inline bool power_of_two(double a) {
    return (__builtin_bit_cast(unsigned long long, a) & ((1ull << 52) - 1)) == 0;
}

// The shortest form by printf and strtod, a digit count at a time: right for
// every double, and slow here (musl works in long double, done in software).
inline int shortest_by_printf(double value, char (&buf)[64]) {
    const double a = std::fabs(value);
    char sci[40];
    int digits = 1, n = 0;
    for (; digits < 17; ++digits) {
        n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
        const double back = std::strtod(sci, nullptr);
        if (back == value) break;
        if (!power_of_two(a) || std::fabs(back) > a) continue;
        const char* e = std::strchr(sci, 'e');
        int exp10 = std::atoi(e + 1);
        unsigned long long d = 0;
        for (const char* c = sci; c < e; ++c)
            if (*c >= '0' && *c <= '9') d = d * 10 + static_cast<unsigned>(*c - '0');
        if (upper_reads_back(d, digits, exp10, a)) {
            n = scientific(sci, value < 0, d, digits, exp10);
            break;
        }
    }
    if (digits == 17) n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
    const char* e = std::strchr(sci, 'e');
    const int exp10 = std::atoi(e + 1);
    // Fixed: the digits with the point moved, or zeros put before or after.
    char fixed[400];
    const int decimals = exp10 >= digits - 1 ? 0 : digits - 1 - exp10;
    const int fn = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
    if (fn > 0 && fn <= n && fn < static_cast<int>(sizeof fixed) &&
        std::strtod(fixed, nullptr) == value) {
        std::memcpy(buf, fixed, static_cast<size_t>(fn));
        return fn;
    }
    std::memcpy(buf, sci, static_cast<size_t>(n));
    return n;
}

// The same, worked out exactly in integers for the doubles a game mostly
// writes (1e-10 up to 1e18: positions, money, volumes); 0 for the others.
// The value's first 18 or 19 digits, exact, are rounded to 1, 2 ... digits
// as printf rounds (half to even) until a rounding reads back as the value.
inline int shortest_by_integers(double value, char (&buf)[64]) {
    __extension__ typedef unsigned __int128 u128;  // GCC and Clang have it everywhere
    const double a = std::fabs(value);
    const auto bits = __builtin_bit_cast(unsigned long long, a);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0 || biased == 0x7ff || !(a >= 1e-10 && a < 1e18)) return 0;
    const unsigned long long m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int e = biased - 1075;  // a = m 2^e
    // whole = floor(a 10^s), 18 or 19 digits: a < 2^(e + 53) gives its power
    // of ten, less one at most, as floor((e + 52) log10 2).
    const int s = 17 - (((e + 52) * 78913) >> 18);
    if (s < 0 || s > 28) return 0;
    u128 x = m;
    for (int i = 0; i < s; ++i) x *= 5;
    const int shift = s + e;               // a 10^s = x 2^shift
    u128 n = x, dropped = 0, halfBit = 0;  // what the floor dropped, and its half
    if (shift >= 0) {
        if (shift > 63) return 0;
        n = x << shift;
    } else {
        if (-shift > 120) return 0;
        n = x >> -shift;
        dropped = x & ((u128(1) << -shift) - 1);
        halfBit = u128(1) << (-shift - 1);
    }
    if (n >> 64) return 0;
    const unsigned long long whole = static_cast<unsigned long long>(n);
    int wholeDigits = 1;
    while (wholeDigits < 20 && whole >= kTens[wholeDigits]) ++wholeDigits;
    if (wholeDigits < 18) return 0;
    // The value rounded to `digits` digits, d x 10^(exp10 - digits + 1);
    // whether it reads back as the value.
    unsigned long long d = 0;
    int exp10 = 0;
    const auto round = [&](int digits) {
        const unsigned long long unit = kTens[wholeDigits - digits];
        d = whole / unit;
        const unsigned long long r = whole % unit;
        bool up;
        if (unit == 1) {
            up = dropped > halfBit || (dropped == halfBit && halfBit != 0 && (d & 1));
        } else {
            const unsigned long long half = unit / 2;
            up = r > half || (r == half && (dropped != 0 || (d & 1)));
        }
        exp10 = wholeDigits - 1 - s;
        if (up && ++d == kTens[digits]) {
            d = kTens[digits - 1];
            ++exp10;
        }
        if (digits == 17 || reads_back(d, digits, exp10 - digits + 1, a)) return true;
        return m == (1ull << 52) && !up && upper_reads_back(d, digits, exp10, a);
    };
    int digits = 1;
    if (m == (1ull << 52)) {
        while (!round(digits)) ++digits;
    } else {
        // Away from a power of two, a rounding that reads back stays so with
        // more digits (it is one of them, and the nearest is nearer): halved.
        int below = 0, at = 17;  // fails at `below` (none at 0), reads back at `at`
        while (at - below > 1) {
            const int mid = (below + at) / 2;
            (round(mid) ? at : below) = mid;
        }
        digits = at;
        round(digits);
    }
    const int sign = std::signbit(value) ? 1 : 0;
    char sci[40];
    const int n1 = scientific(sci, sign, d, digits, exp10);
    // Fixed: an integer as it is (printf's %.0f), else the digits around the point.
    char ds[24], fixed[48];
    std::snprintf(ds, sizeof ds, "%llu", d);
    int n2 = 0;
    if (sign) fixed[n2++] = '-';
    if (exp10 >= digits - 1) {
        n2 += std::snprintf(fixed + n2, sizeof fixed - static_cast<size_t>(n2), "%llu",
                            static_cast<unsigned long long>(a));
    } else if (exp10 >= 0) {
        std::memcpy(fixed + n2, ds, static_cast<size_t>(exp10 + 1));
        n2 += exp10 + 1;
        fixed[n2++] = '.';
        std::memcpy(fixed + n2, ds + exp10 + 1, static_cast<size_t>(digits - 1 - exp10));
        n2 += digits - 1 - exp10;
    } else {
        fixed[n2++] = '0';
        fixed[n2++] = '.';
        for (int i = 0; i < -exp10 - 1; ++i) fixed[n2++] = '0';
        std::memcpy(fixed + n2, ds, static_cast<size_t>(digits));
        n2 += digits;
    }
    const char* chosen = n2 <= n1 ? fixed : sci;
    const int len = n2 <= n1 ? n2 : n1;
    std::memcpy(buf, chosen, static_cast<size_t>(len));
    return len;
}

// The shortest text that reads back as value: the fewest significant digits
// that do, then fixed or scientific, whichever is shorter (fixed on a tie).
inline to_chars_result to_chars(char* first, char* last, double value) {
    char buf[64];
    int n = 0;
    if (!std::isfinite(value)) {
        n = std::snprintf(buf, sizeof buf, "%s",
                          std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                            : (value < 0 ? "-inf" : "inf"));
    } else if (value == 0) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-0" : "0");
    } else if ((n = shortest_by_integers(value, buf)) == 0) {
        n = shortest_by_printf(value, buf);
    }
    if (n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

// The general form, as from_chars reads it: an optional minus (no plus, no
// blanks), digits with an optional point, an optional exponent; inf, infinity, nan.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto lowerIs = [&](const char* at, const char* word) {
        const size_t len = std::strlen(word);
        if (static_cast<size_t>(last - at) < len) return false;
        for (size_t i = 0; i < len; ++i)
            if ((at[i] | 0x20) != word[i]) return false;
        return true;
    };
    const char* end = nullptr;
    if (lowerIs(p, "infinity")) {
        end = p + 8;
    } else if (lowerIs(p, "inf") || lowerIs(p, "nan")) {
        end = p + 3;
    } else {
        const char* q = p;
        bool any = false;
        while (q < last && isDigit(*q)) ++q, any = true;
        if (q < last && *q == '.') {
            ++q;
            while (q < last && isDigit(*q)) ++q, any = true;
        }
        if (!any) return {first, errc::invalid_argument};
        if (q < last && (*q == 'e' || *q == 'E')) {
            const char* r = q + 1;
            if (r < last && (*r == '+' || *r == '-')) ++r;
            if (r < last && isDigit(*r)) {
                while (r < last && isDigit(*r)) ++r;
                q = r;
            }
        }
        end = q;
    }
    // A replay's numbers, quickly (musl's strtod works in long double, which
    // is done in software here): up to 19 digits, a power of ten up to 22.
    {
        const char* q = p;
        unsigned long long mantissa = 0;
        int digits = 0, exp10 = 0;
        bool fast = end > p && (isDigit(*p) || *p == '.');
        for (; fast && q < end && *q != 'e' && *q != 'E'; ++q) {
            if (*q == '.') {
                for (const char* r = q + 1; r < end && isDigit(*r); ++r) --exp10;
                continue;
            }
            if (mantissa == 0 && *q == '0') continue;
            if (++digits > 19) fast = false;
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        }
        if (fast && q < end) {  // an exponent
            const char* r = q + 1;
            const bool negative = r < end && *r == '-';
            if (r < end && (*r == '+' || *r == '-')) ++r;
            int e = 0;
            for (; r < end && e < 1000; ++r) e = e * 10 + (*r - '0');
            exp10 += negative ? -e : e;
        }
        double v = 0;
        if (fast && decimal(mantissa, digits, exp10, v)) {
            value = *first == '-' ? -v : v;
            return {end, errc()};
        }
    }
    char small[128];
    const size_t len = static_cast<size_t>(end - first);
    char* text = len < sizeof small ? small : static_cast<char*>(std::malloc(len + 1));
    if (!text) return {first, errc::not_enough_memory};
    std::memcpy(text, first, len);
    text[len] = '\0';
    errno = 0;
    const double v = std::strtod(text, nullptr);
    const bool range = errno == ERANGE && (v == HUGE_VAL || v == -HUGE_VAL || v == 0);
    if (text != small) std::free(text);
    if (range) return {end, errc::result_out_of_range};
    value = v;
    return {end, errc()};
}

}  // namespace na_web

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast takes types of one size");
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    return na_web::to_chars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return na_web::to_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return na_web::from_chars(first, last, value, fmt);
}

}  // namespace std
#endif
#endif
