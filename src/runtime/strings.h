#pragma once
// `string` and `string_format` as the game prints numbers.
#include <string>
#include <string_view>

namespace rt {

// Whole numbers print without a fraction, other reals with two decimals
// ("3", "-2", "0.75", "1.25", "0.10"); strings pass through.
std::string string(double v);
inline std::string string(std::string_view s) {
    return std::string(s);
}
// Whole part right-aligned in `total` places padded with spaces, `dec`
// decimals: string_format(5, 4, 2) is "   5.00".
std::string string_format(double v, int total, int dec);

// Text from a file or the command line as a message may show it: quoted, cut
// after `maxLen` bytes, and control or non-ASCII bytes written as \xNN.
std::string printable(std::string_view text, std::size_t maxLen = 24);

// A text file's contents less the UTF-8 byte order mark Windows editors start it with.
inline std::string_view without_bom(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

// The UTF-8 character at text[i], moving i past it. A malformed or overlong
// sequence, a surrogate or a code point past U+10FFFF gives U+FFFD and moves
// one byte, so every byte is seen once and nothing is read past the end.
char32_t utf8_next(std::string_view text, std::size_t& i);

}  // namespace rt
