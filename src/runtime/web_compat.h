#pragma once
// What the browser toolchain's C++ library (emscripten 3.1.6's libc++ 13)
// lacks of C++20, given for the browser build alone (included before every
// file there): std::bit_cast and the floating-point <charconv>. The game's
// text of a number stays the same: the shortest form that reads back as the
// same double, chosen as the standard says, and the fixed form rounded exactly
// (musl's printf and strtod, which round correctly).
#ifdef __cplusplus
#include <version>
#endif
#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast takes types of one size");
    return __builtin_bit_cast(To, from);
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

// The shortest text that reads back as value: the fewest significant digits
// that do, then fixed or scientific, whichever is shorter (fixed on a tie).
inline to_chars_result to_chars(char* first, char* last, double value) {
    char buf[64];
    int n = 0;
    if (!std::isfinite(value)) {
        n = std::snprintf(buf, sizeof buf, "%s",
                          std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                            : (value < 0 ? "-inf" : "inf"));
    } else {
        char sci[40];
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
            if (std::strtod(sci, nullptr) == value) break;
        }
        n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
        const char* e = std::strchr(sci, 'e');
        const int exp10 = std::atoi(e + 1);
        // Fixed: the digits with the point moved, or zeros put before or after.
        char fixed[400];
        const int decimals = exp10 >= digits - 1 ? 0 : digits - 1 - exp10;
        const int fn = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
        if (fn > 0 && fn <= n && fn < static_cast<int>(sizeof fixed) &&
            std::strtod(fixed, nullptr) == value) {
            std::memcpy(buf, fixed, static_cast<size_t>(fn));
            n = fn;
        } else {
            std::memcpy(buf, sci, static_cast<size_t>(n));
        }
    }
    if (n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

// mantissa x 10^exp10 rounded to the nearest double (ties to even), where
// that is quick to know exactly; false leaves it to strtod.
inline bool na_web_decimal(unsigned long long mantissa, int digits, int exp10, double& out) {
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
    using u128 = unsigned __int128;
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
        if (fast && na_web_decimal(mantissa, digits, exp10, v)) {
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

}  // namespace std
#endif
