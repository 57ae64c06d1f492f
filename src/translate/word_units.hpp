// What makes a word of source text: it begins with a letter or the number
// sign and goes on with letters and digits (combining marks count as digits,
// see char_class.hpp). A unit of a surrogate pair is neither, so a character
// beyond U+FFFF ends a word. This is the scanner's rule, as its tables of
// word pieces apply it; the definition checker uses it to say where the
// scanner splits a key, and a test holds it to the words the program
// replaces.
#pragma once

#include "text/char_class.hpp"

namespace xlatsrc {

inline bool begins_word(char16_t unit, const char_classes& classes) {
    return unit == u'#' || classes.is_letter(unit);
}

inline bool goes_on_word(char16_t unit, const char_classes& classes) {
    return classes.is_letter_or_digit(unit);
}

}  // namespace xlatsrc
