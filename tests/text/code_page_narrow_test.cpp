#include "text/narrow.hpp"

#include <gtest/gtest.h>

#include <string>

namespace xlatsrc {
namespace {

struct narrow_case {
    const char* name;
    unsigned code_page;  // 0 is "C"
    std::u16string text;
    std::string bytes;
};

class to_narrow_test : public testing::TestWithParam<narrow_case> {};

TEST_P(to_narrow_test, converts) {
    const narrow_case& c = GetParam();
    const encoding* enc = find_code_page(c.code_page);
    ASSERT_NE(enc, nullptr);
    EXPECT_EQ(to_narrow(c.text, narrow_encoder(*enc)), c.bytes);
}

const narrow_case composition_cases[] = {
    {"base_and_mark_compose", 1252, u"e\u0301t\u00E9", "\xE9t\xE9"},
    {"mark_without_a_precomposed_form", 1252, u"x\u0301", "x\\u0301"},
    {"lone_mark", 1252, u"\u0301", "\\u0301"},
    {"precomposed_form_the_page_lacks", 1252, u"e\u030C", "e\\u030C"},
    {"precomposed_form_of_another_page", 1250, u"e\u030C", "\xEC"},
    {"second_mark_left_over", 1252, u"e\u0301\u0301", "\xE9\\u0301"},
    {"cyrillic_short_i", 1251, u"\u0438\u0306", "\xE9"},
    {"kana_with_voicing_mark", 932, u"\u304B\u3099", "\x82\xAA"},
    // 1258 writes Vietnamese with combining tone marks of its own: the mark
    // that has no precomposed form in the page stays a byte of its own.
    {"composes_only_as_far_as_the_page_goes", 1258, u"a\u0302\u0301", "\xE2\xEC"},
    {"stops_at_the_first_zero_unit", 1252, std::u16string(u"e\0\u0301", 3), "e"},
    {"character_beyond_the_bmp", 1252, u"a\U0001F600\u0301", "a\\U0001F600\\u0301"},
    // Nothing composes into UTF-8 or "C".
    {"utf8_keeps_the_mark", 65001, u"e\u0301", "e\xCC\x81"},
    {"c_keeps_the_mark", 0, u"e\u0301", "e\\u0301"},
};

void PrintTo(const narrow_case& c, std::ostream* os) { *os << c.name; }

std::string case_name(const testing::TestParamInfo<narrow_case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(composition, to_narrow_test, testing::ValuesIn(composition_cases),
                         case_name);

// The scanner converts one unit at a time; that never composes.
TEST(narrow_encoder, converts_units_alone_without_composing) {
    const narrow_encoder encoder(*find_code_page(1252));
    std::string out;
    encoder.append_unit(u'e', out);
    encoder.append_unit(u'\u0301', out);
    encoder.append(u"e\u0301", out);
    EXPECT_EQ(out, "e\\u0301e\\u0301");
}

// Where a unit decodes from several byte sequences, it encodes as the one
// Windows writes.
TEST(narrow_encoder, writes_the_sequence_windows_prefers) {
    struct {
        unsigned code_page;
        char16_t unit;
        std::string bytes;
    } const cases[] = {
        {932, u'\u2170', "\xFA\x40"},  // SMALL ROMAN NUMERAL ONE: EEEF and FA40
        {932, u'\uFFE2', "\x81\xCA"},  // FULLWIDTH NOT SIGN: 81CA, EEF9 and FA54
        {932, u'\u2252', "\x81\xE0"},  // APPROXIMATELY EQUAL TO: 81E0 and 8790
        {950, u'\u5341', "\xA4\x51"},  // A2CC and A451
        {950, u'\u2550', "\xF9\xF9"},  // A2A4 and F9F9
    };
    for (const auto& c : cases) {
        std::string out;
        narrow_encoder(*find_code_page(c.code_page)).append_unit(c.unit, out);
        EXPECT_EQ(out, c.bytes) << c.code_page << " U+" << std::hex << unsigned{c.unit};
    }
}

}  // namespace
}  // namespace xlatsrc
