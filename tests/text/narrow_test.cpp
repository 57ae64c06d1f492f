/*
 * Checks the conversion of UTF-16 text to bytes in UTF-8 and in the C encoding. The cases go
 * through to_narrow, which stops at the first zero unit and joins surrogate pairs, while the last
 * test calls append_unit directly, where each unit stands alone.
 */
#include "text/narrow.hpp"

#include <gtest/gtest.h>

namespace xlatsrc {
namespace {

struct narrow_case {
    const char* name;
    const encoding& enc;
    std::u16string text;
    std::string bytes;
};

// A surrogate without its partner becomes one question mark, so a reversed pair gives two. The C
// encoding writes E9 as that single byte, 0436 as a universal name of four digits and a pair as
// one name of eight.
const narrow_case narrow_cases[] = {
    {"empty", utf8_encoding(), u"", ""},
    {"stops_at_zero", utf8_encoding(), std::u16string(u"ab\0cd", 5), "ab"},
    {"leading_zero", c_encoding(), std::u16string(u"\0a", 2), ""},
    {"utf8_bmp", utf8_encoding(), u"\u0436\u20AC", "\xD0\xB6\xE2\x82\xAC"},
    {"utf8_pair", utf8_encoding(), u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"utf8_lone_high", utf8_encoding(), u"a\xD83D" "b", "a?b"},
    {"utf8_lone_low", utf8_encoding(), u"\xDE00", "?"},
    {"utf8_reversed_pair", utf8_encoding(), u"\xDE00\xD83D", "??"},
    {"c_latin1_byte", c_encoding(), u"\u00E9", "\xE9"},
    {"c_universal_name", c_encoding(), u"\u0436x", "\\u0436x"},
    {"c_pair_universal_name", c_encoding(), u"\U0001F600", "\\U0001F600"},
    {"c_lone_surrogate", c_encoding(), u"\xD800", "?"},
};

void PrintTo(const narrow_case& c, std::ostream* os) { *os << c.name; }

class to_narrow_cases : public testing::TestWithParam<narrow_case> {};

TEST_P(to_narrow_cases, converts) {
    const narrow_case& c = GetParam();
    EXPECT_EQ(to_narrow(c.text, narrow_encoder(c.enc)), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(cases, to_narrow_cases, testing::ValuesIn(narrow_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through to_narrow, D83D and DE00 would join into F0 9F 98 80; taken singly, each gives a
// question mark. The zero unit adds nothing.
TEST(narrow_encoder, unit_taken_alone_never_pairs) {
    std::string out;
    const narrow_encoder utf8(utf8_encoding());
    utf8.append_unit(u'\xD83D', out);
    utf8.append_unit(u'\xDE00', out);
    utf8.append_unit(0, out);
    EXPECT_EQ(out, "??");
}

}  // namespace
}  // namespace xlatsrc
