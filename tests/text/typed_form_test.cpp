// The typed form of words, and which units may change it, against ICU.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <gtest/gtest.h>

#include <string>

#include "text/typed_form.hpp"

namespace xlatsrc {
namespace {

struct form_case {
    std::u16string_view typed;
    std::u16string_view form;
};

const form_case form_cases[] = {
    {u"m\u0061\u0323\u0306c\u0110i\u0323nh", u"m\u1EB7c\u0110\u1ECBnh"},  // vi: combining tone marks
    {u"m\u1EA1\u0306c", u"m\u1EB7c"},                                        // half composed
    {u"\u0985\u09A8\u09CD\u09AF\u09A5\u09BE\u09DF", u"\u0985\u09A8\u09CD\u09AF\u09A5\u09BE\u09AF\u09BC"},  // bn: U+09DF
    {u"\u09C7\u09BE", u"\u09CB"},                                            // two vowel signs that compose
    {u"\u067E\u06CC\u0634\u200C\u0641\u0631\u0636", u"\u067E\u06CC\u0634\u0641\u0631\u0636"},  // fa: ZWNJ
    {u"a\u200Db", u"ab"},                                                    // ZWJ
    {u"\u06A9\u0627\u0631\u0627\u06A9\u062A\u0631\u06F8", u"\u06A9\u0627\u0631\u0627\u06A9\u062A\u0631" u"8"},
    {u"\u06F1\u06F0", u"10"},                                                // Persian digits
    {u"\u0661\u0966\u09E7\uFF19", u"1019"},                                  // Arabic, Devanagari, Bengali, full-width
    {u"e\u0301\u200C\u0302", u"\u00E9\u0302"},                               // the joiner blocks nothing once gone
    {u"x9", u"x9"},
    {u"", u""},
};

TEST(typed_form, folds_each_typed_form_to_the_keys_form) {
    for (const form_case& c : form_cases)
        EXPECT_EQ(typed_form(c.typed), c.form) << testing::PrintToString(std::u16string(c.typed));
}

// The quick answer never says a word is its own typed form where it is not;
// on these words it also says so wherever it is.
TEST(typed_form, tells_words_that_are_their_own_typed_form) {
    const std::u16string_view own[] = {
        u"\u0905\u0928\u094D\u092F\u0925\u093E",  // Hindi, with a virama (a combining class, composes with nothing)
        u"\u0628\u064E\u0651",                     // Arabic fatha (30) before shadda (33): in order
        u"x9", u"\u0446\u0435\u043B", u"",
    };
    for (const std::u16string_view word : own) {
        EXPECT_TRUE(is_own_typed_form(word)) << testing::PrintToString(std::u16string(word));
        EXPECT_EQ(typed_form(word), word);
    }
    const std::u16string_view changed[] = {
        u"\u0628\u0651\u064E",  // shadda before fatha: NFC reorders them
        u"e\u0301", u"\u09DF", u"a\u200Cb", u"\u06F1",
    };
    for (const std::u16string_view word : changed) EXPECT_FALSE(is_own_typed_form(word));
    for (const form_case& c : form_cases)
        if (is_own_typed_form(c.typed)) {
            EXPECT_EQ(c.typed, c.form) << testing::PrintToString(std::u16string(c.typed));
        }
}

TEST(typed_form, digit_values_follow_unicode_data) {
    for (unsigned u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        const int expected = u_charType(unit) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(unit) : -1;
        ASSERT_EQ(digit_value(unit), expected) << std::hex << u;
    }
}

// The units that may change a word: the joiners, digits other than 0-9, and
// what NFC may change (a combining class, or a quick check other than yes).
// Text of the other units is in NFC, so a word of them needs no second match.
TEST(typed_form, units_that_may_change_a_word_follow_unicode_data) {
    for (unsigned u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        const bool changes = u == 0x200C || u == 0x200D || (u > '9' && u_charType(unit) == U_DECIMAL_DIGIT_NUMBER) ||
                             u_getCombiningClass(unit) != 0 ||
                             u_getIntPropertyValue(unit, UCHAR_NFC_QUICK_CHECK) != UNORM_YES;
        ASSERT_EQ(may_change_in_typed_form(unit), changes) << std::hex << u;
        // A unit alone is its own typed form unless more than the order of marks can change it.
        const bool whole = u == 0x200C || u == 0x200D || (u > '9' && u_charType(unit) == U_DECIMAL_DIGIT_NUMBER) ||
                           u_getIntPropertyValue(unit, UCHAR_NFC_QUICK_CHECK) != UNORM_YES;
        ASSERT_EQ(is_own_typed_form(std::u16string_view(&unit, 1)), !whole) << std::hex << u;
    }
}

}  // namespace
}  // namespace xlatsrc
