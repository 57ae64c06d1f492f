#include "text/utf8_units.hpp"

#include <gtest/gtest.h>

namespace xlatsrc {
namespace {

// Unit strings and their UTF-8 form, each way.
struct round_trip_case {
    const char* name;
    std::u16string units;
    std::string bytes;
};

const round_trip_case round_trip_cases[] = {
    {"empty", u"", ""},
    {"ascii_path", u"C:\\dir\\in.c", "C:\\dir\\in.c"},
    {"zero_unit_kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    {"two_bytes", u"\u0080\u043F\u07FF", "\xC2\x80\xD0\xBF\xDF\xBF"},
    {"three_bytes", u"\u0800\u4E2D\uFFFF", "\xE0\xA0\x80\xE4\xB8\xAD\xEF\xBF\xBF"},
    {"pair", u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    // Names a file system may hold that are no UTF-16 text.
    {"lone_high", u"a\xD83D" "b", "a\xED\xA0\xBD" "b"},
    {"lone_low", u"\xDE00", "\xED\xB8\x80"},
    {"reversed_pair", u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"},
    {"high_at_end", u"x\xDBFF", "x\xED\xAF\xBF"},
};

void PrintTo(const round_trip_case& c, std::ostream* os) { *os << c.name; }

class utf8_units_round_trip : public testing::TestWithParam<round_trip_case> {};

TEST_P(utf8_units_round_trip, converts_both_ways) {
    const round_trip_case& c = GetParam();
    EXPECT_EQ(utf8_of_units(c.units), c.bytes);
    EXPECT_EQ(units_of_utf8(c.bytes), c.units);
}

INSTANTIATE_TEST_SUITE_P(cases, utf8_units_round_trip, testing::ValuesIn(round_trip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes that no unit string gives: each byte that begins no character is
// one replacement character, and the bytes after it are read afresh.
TEST(utf8_units, replaces_each_byte_that_begins_no_character) {
    const struct {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xBF" "b", u"a\uFFFD" "b"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},               // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},     // overlong "/" in three bytes
        {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong U+FFFF
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xFF", u"\uFFFD"},
        {"\xD0", u"\uFFFD"},                         // cut short at the end
        {"\xE4\xB8" "a", u"\uFFFD\uFFFD" "a"},       // cut short by ASCII
        {"\xD0\xD0\xBF", u"\uFFFD\u043F"},           // a new lead restarts
    };
    for (const auto& c : cases) EXPECT_EQ(units_of_utf8(c.bytes), c.units) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace xlatsrc
