#include "runtime/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/values.h"

namespace rt {
namespace {

constexpr int kMaxDecimals = 20;
constexpr int kMaxWidth = 256;  // a wild width from game data must not build a huge string

// Right-aligned in `width` as printf pads, and "-0.00": a value that rounds to
// zero shows no sign.
std::string padded(std::string s, double v, int width) {
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    const auto minus = s.find('-');
    if (minus != std::string::npos && s.find_first_of("123456789", minus) == std::string::npos &&
        std::isfinite(v)) {
        s[minus] = ' ';
        if (static_cast<int>(s.size()) > width) s.erase(minus, 1);
    }
    return s;
}

// What printf's "%*.*f" gives, without the cost of a formatted print: the HUD and
// the crate labels turn numbers into text every step, drawn or not.
std::string fixed(double v, int width, int dec) {
    char buf[512];
    if (dec == 0 && std::fabs(v) < 1e15 && v == std::trunc(v)) {  // exact as an integer
        char* end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
        if (v == 0 && std::signbit(v)) {  // printf keeps the sign of -0
            buf[0] = '-';
            buf[1] = '0';
            end = buf + 2;
        }
        return padded(std::string(buf, end), v, width);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, dec);
    if (r.ec == std::errc()) return padded(std::string(buf, r.ptr), v, width);
    // Only reals beyond 1e300 or so need more room.
    std::string s(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", dec, v)) + 1, '\0');
    s.resize(static_cast<std::size_t>(std::snprintf(s.data(), s.size(), "%.*f", dec, v)));
    return padded(std::move(s), v, width);
}

}  // namespace

std::string string(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    const double whole = std::round(v);
    if (realEq(v, whole)) return fixed(whole, 0, 0);
    return fixed(v, 0, 2);
}

std::string string_format(double v, int total, int dec) {
    dec = std::clamp(dec, 0, kMaxDecimals);
    total = std::clamp(total, 0, kMaxWidth);
    if (!std::isfinite(v)) {
        std::string s = string(v);
        if (static_cast<int>(s.size()) < total) s.insert(0, total - s.size(), ' ');
        return s;
    }
    // The width covers the whole part, the point and the decimals.
    return fixed(v, dec > 0 ? total + 1 + dec : total, dec);
}

std::string printable(std::string_view text, std::size_t maxLen) {
    static const char* hex = "0123456789abcdef";
    std::string s = "'";
    for (char ch : text.substr(0, maxLen)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f) {
            s += ch;
        } else {
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        }
    }
    if (text.size() > maxLen) s += "...";
    return s + "'";
}

char32_t utf8_next(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The sequence's length, and the least code point it may carry (shorter forms are overlong).
    std::size_t n = 0;
    char32_t c = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        n = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, c = lead & 0x07, least = 0x10000;
    }
    if (n == 0 || i + n > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return c;
}

}  // namespace rt
