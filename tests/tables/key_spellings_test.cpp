// The other spellings of keys: the unmarked ones that a pack's character
// rules allow, the letters of the neighbouring layout, and the rules the
// loader adds for them after the file's own.
#include "tables/key_spellings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xlatsrc {
namespace {

// č → c and À → A drop marks; ж → zh spells a letter of another script, ß →
// ss is two letters: neither lets a key be typed otherwise.
const char_table rules = {{u'č', "c"}, {u'À', "A"}, {u'é', "e"}, {u'ж', "zh"}, {u'ß', "ss"}};

struct spelling_case {
    std::u16string key;
    std::vector<std::u16string> spellings;
};

TEST(key_spellings, are_the_unmarked_and_the_neighbouring_layouts_spellings) {
    const spelling_case cases[] = {
        {u"počet", {u"pocet"}},
        {u"allerÀ", {u"allerA"}},                   // only a capital: one spelling serves both
        {u"allouerÀZéro", {u"allouerAZero", u"allouerAZéro"}},  // all marks, and the capital's only
        {u"жук", {}},
        {u"groß", {}},
        {u"plain", {}},
        {u"\u0628\u06CC\u06A9", {u"\u0628\u064A\u0643"}},  // Persian yeh and keheh, typed on an Arabic layout
        {u"\u0628\u064A\u0643", {u"\u0628\u06CC\u06A9"}},  // and the reverse
    };
    const key_spellings spellings = key_spellings_of(rules);
    for (const spelling_case& c : cases)
        EXPECT_EQ(spellings.of(c.key), c.spellings) << std::string(c.key.begin(), c.key.end());
}

TEST(key_spellings, are_added_after_the_rules_where_no_key_has_them) {
    word_table words = {
        {u"počet", "count"},
        {u"pocet", "own"},  // a key as written wins over another's spelling
        {u"vaé", "other"},
        {u"vá", "and"},     // "va", a part of va_list, is left out
        {u"čast", "cast"},  // a spelling that is its own value changes nothing
        {u"počet", "never"},
    };
    const char_table with_a = {{u'č', "c"}, {u'é', "e"}, {u'á', "a"}};
    add_other_spellings(with_a, words);
    const word_table expected_added = {{u"vae", "other"}};
    ASSERT_EQ(words.size(), 6 + expected_added.size());
    for (std::size_t i = 0; i < expected_added.size(); ++i) {
        EXPECT_EQ(words[6 + i].key, expected_added[i].key);
        EXPECT_EQ(words[6 + i].value, expected_added[i].value);
    }
}

}  // namespace
}  // namespace xlatsrc
