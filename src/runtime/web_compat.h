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
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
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
