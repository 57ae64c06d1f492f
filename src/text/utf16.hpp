// Surrogate pairs: how UTF-16 holds characters beyond U+FFFF.
#pragma once

#include <string_view>
#include <vector>

namespace xlatsrc {

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool is_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Each half holds ten bits of the code point less 0x10000: D83D and DE00 give 0x10000 + 0xF400 +
// 0x200 = 0x1F600. The caller must have checked that the units are a high and a low surrogate, in
// that order.
constexpr char32_t combine_surrogates(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

// Needs a code point of at least 0x10000, or the subtraction wraps around. For U+1F600, 0xF600 >>
// 10 is 0x3D, giving D83D.
constexpr char16_t high_surrogate_of(char32_t code_point) {
    return static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
}

// The lower ten bits, under the same precondition: 0xF600 & 0x3FF is 0x200, giving DE00.
constexpr char16_t low_surrogate_of(char32_t code_point) {
    return static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
}

// The code points of UTF-16 text; a lone surrogate stands for itself.
inline std::vector<char32_t> code_points(std::u16string_view text) {
    std::vector<char32_t> points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            points.push_back(combine_surrogates(text[i], text[i + 1]));
            // The low half went into the pair, so it is skipped.
            ++i;
        } else {
            points.push_back(text[i]);
        }
    }
    return points;
}

}  // namespace xlatsrc
