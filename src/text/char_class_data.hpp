// The generated Unicode class table: five bits per UTF-16 unit, looked up
// through the unit's high byte; and the zeros of the digits other than 0-9.
#pragma once

#include <cstdint>

namespace xlatsrc {

inline constexpr std::uint8_t letter_bit = 1;
inline constexpr std::uint8_t letter_or_digit_bit = 2;
inline constexpr std::uint8_t other_digit_bit = 4;  // a decimal digit (Nd) other than 0-9
inline constexpr std::uint8_t typed_form_bit = 8;   // may change a word in its typed form (typed_form.hpp)
// Of those, all but the combining marks that NFC changes only by reordering.
inline constexpr std::uint8_t whole_form_bit = 16;

extern const std::uint8_t unicode_class_index[256];
extern const std::uint8_t unicode_class_blocks[][256];
// The zero of each script's run of ten digits 0-9, in order.
extern const char16_t unicode_digit_zeros[36];

inline std::uint8_t unicode_class_bits(char16_t unit) {
    return unicode_class_blocks[unicode_class_index[unit >> 8]][unit & 0xFF];
}

}  // namespace xlatsrc
