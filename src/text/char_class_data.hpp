// The generated Unicode class table: two bits per UTF-16 unit, looked up
// through the unit's high byte.
#pragma once

#include <cstdint>

namespace xlatsrc {

inline constexpr std::uint8_t letter_bit = 1;
inline constexpr std::uint8_t letter_or_digit_bit = 2;

extern const std::uint8_t unicode_class_index[256];
extern const std::uint8_t unicode_class_blocks[][256];

inline std::uint8_t unicode_class_bits(char16_t unit) {
    return unicode_class_blocks[unicode_class_index[unit >> 8]][unit & 0xFF];
}

}  // namespace xlatsrc
