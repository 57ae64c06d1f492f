#include "text/decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xlatsrc {
namespace {

// Bytes fed to one decoder in the chunks given, one decode() call each.
struct decode_case {
    const char* name;
    unsigned code_page;
    std::vector<std::vector<unsigned char>> chunks;
    std::u16string units;  // delivered in all
    bool valid;            // false: the last call stopped at a byte sequence that is no character
    bool at_boundary;      // after the last call
};

class decoder_test : public testing::TestWithParam<decode_case> {};

TEST_P(decoder_test, decodes) {
    const decode_case& c = GetParam();
    const encoding* enc = find_code_page(c.code_page);
    ASSERT_NE(enc, nullptr);
    input_decoder decoder(*enc);
    std::u16string units;
    bool valid = true;
    for (const auto& chunk : c.chunks) {
        std::u16string out(chunk.size() + input_decoder::extra_units, u'\0');
        const auto result = decoder.decode(chunk, out.data());
        units.append(out, 0, result.units);
        valid = result.valid;
        if (!valid) break;
    }
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(valid, c.valid);
    if (valid) {
        EXPECT_EQ(decoder.at_boundary(), c.at_boundary);
    }
}

using namespace std::string_literals;

const decode_case decode_cases[] = {
    // 932: 82 A0 is HIRAGANA LETTER A, B1 a half-width katakana single byte.
    {"pairs_and_single_bytes", 932, {{0x41, 0x82, 0xA0, 0xB1, 0x00}}, u"A\u3042\uFF71\0"s,
     true, true},
    {"lead_byte_at_the_end", 932, {{0x41, 0x82}}, u"A", true, false},
    {"lead_byte_then_zero_byte", 932, {{0x41, 0x82, 0x00, 0x42}}, u"A", false, true},
    {"pair_that_is_no_character", 932, {{0x41, 0x82, 0x20, 0x42}}, u"A", false, true},
    // 85 is a lead byte of 932 that leads no character at all.
    {"lead_byte_of_no_character", 932, {{0x85, 0x40}}, u"", false, true},
    {"pair_split_across_calls", 932, {{0x41, 0x82}, {0xA0, 0x42}}, u"A\u3042B", true, true},
    {"split_pair_that_is_no_character", 932, {{0x82}, {0x7F, 0x41}}, u"", false, true},
    {"lead_byte_alone_in_each_call", 936, {{0xB0}, {0xA1}, {0xB0}}, u"\u554A", true, false},
    // Windows' own single bytes of the double-byte pages: the euro sign at
    // 80, and at FF a placeholder that is no character.
    {"windows_single_bytes", 936, {{0x80, 0xFF}}, u"\u20AC", false, true},
    {"single_byte_that_is_no_character", 857, {{0x41, 0xD5, 0x42}}, u"A", false, true},
    {"c1_byte_of_an_ansi_page", 1252, {{0x81, 0x8D}}, u"\u0081\u008D", true, true},
};

void PrintTo(const decode_case& c, std::ostream* os) { *os << c.name; }

std::string case_name(const testing::TestParamInfo<decode_case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(code_pages, decoder_test, testing::ValuesIn(decode_cases), case_name);

}  // namespace
}  // namespace xlatsrc
