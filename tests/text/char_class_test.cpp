/*
 * Checks char_classes against ICU's general categories for all 65536 UTF-16 units, then against a
 * few expectations written by hand. The two icu_ helpers compute the expected answers for the
 * "C.UTF-8" locale. The "C" test spells out its own expectations below 0x100 and above that
 * compares only with a "C.UTF-8" object, so its upper half proves something only while the
 * exhaustive test passes.
 */
#include "text/char_class.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace xlatsrc {
namespace {

// Surrogates and letter-like numbers such as U+2160 have categories of their own and reach the
// default, so they are no letters.
bool icu_letter(char16_t unit) {
    switch (u_charType(unit)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
        return true;
    default:
        return false;
    }
}

// The two joiners 200C and 200D are format characters, which the categories tested here don't
// admit, so they are named singly.
bool icu_letter_or_digit(char16_t unit) {
    const auto type = u_charType(unit);
    return icu_letter(unit) || type == U_DECIMAL_DIGIT_NUMBER || type == U_NON_SPACING_MARK ||
           type == U_COMBINING_SPACING_MARK || unit == 0x200C || unit == 0x200D;
}

TEST(char_classes, unicode_locales_follow_unicode_data_for_every_unit) {
    const char_classes classes(locale_info{"C.UTF-8", &utf8_encoding()});
    // The counter is wider than char16_t, which would wrap to 0 before reaching 0x10000 and never
    // end the loop.
    for (unsigned u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        ASSERT_EQ(classes.is_letter(unit), icu_letter(unit)) << std::hex << u;
        ASSERT_EQ(classes.is_letter_or_digit(unit), icu_letter_or_digit(unit)) << std::hex << u;
        // ASCII digits are decimal digits to ICU too, so u > '9' takes them out: '7' must give
        // false, U+0660 true.
        ASSERT_EQ(char_classes::is_other_digit(unit), u > '9' && u_charType(unit) == U_DECIMAL_DIGIT_NUMBER)
            << std::hex << u;
    }
}

TEST(char_classes, c_locale_has_its_own_table_below_0x100) {
    const char_classes unicode(locale_info{"C.UTF-8", &utf8_encoding()});
    const char_classes c(locale_info{"C", &c_encoding()});
    for (unsigned u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        const bool ascii_letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        const bool digit = u >= '0' && u <= '9';
        if (u < 0x100) {
            ASSERT_EQ(c.is_letter(unit), ascii_letter) << std::hex << u;
            ASSERT_EQ(c.is_letter_or_digit(unit), ascii_letter || digit) << std::hex << u;
        } else {
            ASSERT_EQ(c.is_letter(unit), unicode.is_letter(unit)) << std::hex << u;
            ASSERT_EQ(c.is_letter_or_digit(unit), unicode.is_letter_or_digit(unit)) << std::hex << u;
        }
    }
}

struct class_case {
    char16_t unit;
    bool letter;
    bool letter_or_digit;
};

TEST(char_classes, characters_that_decide_word_boundaries) {
    const class_case cases[] = {
        {u'_', false, false},      {u'$', false, false},     {u'#', false, false},
        {u'7', false, true},       {u'\u00E9', true, true},  {u'\u00D7', false, false},
        {u'\u0436', true, true},   {u'\u4E2D', true, true},  {u'\u0915', true, true},
        {u'\u093F', false, true},  // Devanagari vowel sign I continues a word
        {u'\u064E', false, true},  // Arabic fatha
        {u'\u0301', false, true},  // combining acute accent
        {u'\u0660', false, true},  // Arabic-Indic digit zero
        {u'\xD800', false, false}, {u'\xE000', false, false}, {u'\xFFFF', false, false},
    };
    const char_classes classes(locale_info{"C.UTF-8", &utf8_encoding()});
    for (const class_case& c : cases) {
        EXPECT_EQ(classes.is_letter(c.unit), c.letter) << std::hex << unsigned{c.unit};
        EXPECT_EQ(classes.is_letter_or_digit(c.unit), c.letter_or_digit) << std::hex << unsigned{c.unit};
    }
}

}  // namespace
}  // namespace xlatsrc
