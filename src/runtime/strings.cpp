#include "runtime/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/values.h"

namespace rt {
namespace {

constexpr int kMaxDecimals = 20;
constexpr int kMaxWidth = 256;  // a wild width from game data must not build a huge string

std::string fixed(double v, int width, int dec) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, dec, v);
    std::string s;
    if (n < static_cast<int>(sizeof buf)) {
        s.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    } else {  // only for reals beyond 1e300 or so
        s.resize(static_cast<std::size_t>(n) + 1);
        std::snprintf(s.data(), s.size(), "%*.*f", width, dec, v);
        s.resize(static_cast<std::size_t>(n));
    }
    // "-0.00": a value that rounds to zero shows no sign.
    const auto minus = s.find('-');
    if (minus != std::string::npos &&
        s.find_first_of("123456789", minus) == std::string::npos && std::isfinite(v)) {
        s[minus] = ' ';
        if (static_cast<int>(s.size()) > width) s.erase(minus, 1);
    }
    return s;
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

}  // namespace rt
