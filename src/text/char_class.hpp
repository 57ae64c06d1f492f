// The character classes that make up words: a word starts with a letter
// and goes on with letters and digits; a number starts with a digit.
#pragma once

#include "text/char_class_data.hpp"
#include "text/locale.hpp"

namespace xlatsrc {

// Classifies single UTF-16 units under one locale: Unicode data, except that
// the minimal locale keeps its fixed table for the units below 0x100.
class char_classes {
public:
    explicit char_classes(const locale_info& locale) : c_locale_(locale.uses_c_classes()) {}

    bool is_letter(char16_t unit) const { return (bits(unit) & letter_bit) != 0; }
    bool is_letter_or_digit(char16_t unit) const { return (bits(unit) & letter_or_digit_bit) != 0; }
    // A decimal digit of a script other than 0-9 (the same in every locale).
    static bool is_other_digit(char16_t unit) { return (unicode_class_bits(unit) & other_digit_bit) != 0; }

private:
    std::uint8_t bits(char16_t unit) const {
        return c_locale_ && unit < 0x100 ? c_locale_bits(unit) : unicode_class_bits(unit);
    }

    // Letters A-Z and a-z, digits 0-9; every other unit below 0x100 in neither class.
    static constexpr std::uint8_t c_locale_bits(char16_t unit) {
        if ((unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z'))
            return letter_bit | letter_or_digit_bit;
        return unit >= '0' && unit <= '9' ? letter_or_digit_bit : 0;
    }

    bool c_locale_;
};

}  // namespace xlatsrc
