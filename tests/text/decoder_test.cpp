/*
 * Feeds byte strings to input_decoder in pieces of different sizes and checks that neither the
 * units nor the reported failure depends on where the pieces end. The decode helper drives one
 * decoder over the whole input, so a sequence begun in one piece is carried on by the next call,
 * and it asks at_boundary once the last piece is in. The UTF-8 cases and the 256 single bytes go
 * through that helper. The failure test has its own loop, because it must still hold the decoder
 * afterwards to ask it for the failure.
 */
#include "text/decoder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/byte_io.hpp"

namespace xlatsrc {
namespace {

// Decodes `bytes` fed in pieces of `piece` bytes; nothing when they are malformed.
std::optional<std::u16string> decode(const encoding& enc, std::string_view bytes,
                                     std::size_t piece) {
    input_decoder decoder(enc);
    std::u16string units;
    // A piece can finish a sequence that earlier pieces began, so it may give more units than it
    // has bytes: fed singly, the last byte of F0 9F 98 80 can complete a character of two units.
    std::vector<char16_t> out(piece + input_decoder::extra_units);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        const auto result = decoder.decode(
            {reinterpret_cast<const unsigned char*>(part.data()), part.size()}, out.data());
        units.append(out.data(), result.units);
        // Units decoded before the bad sequence are dropped as well, so a case expects either the
        // whole text or nothing.
        if (!result.valid) return std::nullopt;
    }
    // Input that stops inside a sequence, such as "ab" followed by E2 82, is malformed too, but
    // only the end of the input settles that.
    if (!decoder.at_boundary()) return std::nullopt;
    return units;
}

struct utf8_case {
    const char* name;
    // A std::string can hold a zero byte, but must then be built with its length, as a plain
    // literal would end at the zero.
    std::string bytes;
    std::optional<std::u16string> units;  // nothing: malformed
};

// The malformed cases sit just outside the valid ranges: C0 AF spells 2F in two bytes, ED A0 80
// would be the surrogate D800, and F4 90 80 80 would be 110000, one past the highest code point.
// Where a letter that is a hex digit follows an escape, the literal is split, or the escape would
// take the letter in.
const utf8_case utf8_cases[] = {
    {"ascii", "int x;\r\n", u"int x;\r\n"},
    {"zero_byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two_byte", "\xD0\xB6", u"\u0436"},
    {"three_byte", "\xE2\x82\xAC", u"\u20AC"},
    {"last_bmp", "\xEF\xBF\xBF", u"\uFFFF"},
    {"four_byte_is_a_pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"byte_order_mark_is_text", "\xEF\xBB\xBFx", u"\uFEFFx"},
    {"overlong_two_byte", "\xC0\xAF", std::nullopt},
    {"overlong_three_byte", "\xE0\x80\xAF", std::nullopt},
    {"overlong_four_byte", "\xF0\x8F\xBF\xBF", std::nullopt},
    {"encoded_surrogate", "\xED\xA0\x80", std::nullopt},
    {"beyond_unicode", "\xF4\x90\x80\x80", std::nullopt},
    {"invalid_lead", "\xF8\x88\x80\x80\x80", std::nullopt},
    {"stray_continuation", "a\x80", std::nullopt},
    {"lead_then_ascii", "\xD0" "a", std::nullopt},
    {"truncated_at_end", "ab\xE2\x82", std::nullopt},
    {"lead_alone_at_end", "\xF0", std::nullopt},
};

// GoogleTest finds this through argument-dependent lookup and shows the name when a case fails.
void PrintTo(const utf8_case& c, std::ostream* os) { *os << c.name; }

class utf8_decoding : public testing::TestWithParam<utf8_case> {};

TEST_P(utf8_decoding, gives_the_same_units_however_the_input_is_split) {
    const utf8_case& c = GetParam();
    // Sizes start at 1, since a piece of 0 would never advance the loop in decode, and run past
    // the length so that the input is also fed whole.
    for (std::size_t piece = 1; piece <= c.bytes.size() + 1; ++piece)
        EXPECT_EQ(decode(utf8_encoding(), c.bytes, piece), c.units) << "pieces of " << piece;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, utf8_decoding, testing::ValuesIn(utf8_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(c_decoding, every_byte_is_the_unit_of_the_same_value) {
    std::string bytes;
    std::u16string units;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
        units.push_back(static_cast<char16_t>(b));
    }
    // 256 is not a multiple of 7, so the last piece is a short one of 4 bytes.
    EXPECT_EQ(decode(c_encoding(), bytes, 7), units);
}

}  // namespace
}  // namespace xlatsrc

namespace xlatsrc {
namespace {

TEST(decoder_failure, names_the_sequence_however_the_input_is_split) {
    const struct {
        const char* name;
        const encoding* enc;
        std::string bytes;
        // Counted from the start of the whole input, not of the piece in which the failure shows.
        std::uint64_t offset;
        // In UTF-8 the byte that breaks a sequence is left out (E2 82 without the "z"), while a
        // double-byte pair is named with both its bytes (82 7F).
        std::string sequence;
        bool cut_short;
    } cases[] = {
        {"utf8_stray_continuation", &utf8_encoding(), "ab\x80z", 2, "\x80", false},
        {"utf8_lead_then_ascii", &utf8_encoding(), "abc\xE2\x82z", 3, "\xE2\x82", false},
        {"utf8_cut_short", &utf8_encoding(), "abcd\xF0\x9F\x98", 4, "\xF0\x9F\x98", true},
        {"double_byte_invalid_pair", find_code_page(932), "ab\x82\xA0\x82\x7F", 4, "\x82\x7F", false},
        {"double_byte_cut_short", find_code_page(932), "ab\x82\xA0\x82", 4, "\x82", true},
        {"single_byte_undefined", find_code_page(1253), "abc\xD2", 3, "\xD2", false},
    };
    for (const auto& c : cases) {
        for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece) {
            input_decoder decoder(*c.enc);
            std::vector<char16_t> out(piece + input_decoder::extra_units);
            bool valid = true;
            for (std::size_t at = 0; valid && at < c.bytes.size(); at += piece) {
                const std::string_view part = std::string_view(c.bytes).substr(at, piece);
                valid = decoder.decode({reinterpret_cast<const unsigned char*>(part.data()), part.size()}, out.data())
                            .valid;
            }
            // A failure shows in one of two ways: a call refused its piece, or the input ran out
            // inside a sequence. The failure is asked for only once one of them holds.
            ASSERT_TRUE(!valid || !decoder.at_boundary()) << c.name;
            const unreadable_text failure = decoder.failure();
            EXPECT_EQ(failure.offset(), c.offset) << c.name << ", pieces of " << piece;
            EXPECT_EQ(failure.bytes(), c.sequence) << c.name << ", pieces of " << piece;
            EXPECT_EQ(failure.cut_short(), c.cut_short) << c.name << ", pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace xlatsrc
