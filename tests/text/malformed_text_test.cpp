/*
 * Checks that malformed_finder reports the first malformed sequence with its offset, line, column
 * and bytes, whatever the size of the blocks it is fed. The find helper gives one finder the input
 * block by block, stops as soon as feed returns false, and takes the answer from finish, which
 * must also come after the last block because a sequence may be cut short by the end of the input.
 * The spelling of bytes by hex_bytes is checked on its own.
 */
#include "text/malformed_text.hpp"

#include <gtest/gtest.h>

namespace xlatsrc {
namespace {

using namespace std::string_literals;

// The finder's answer for `bytes` fed in blocks of `step` bytes.
std::optional<malformed_at> find(const encoding& enc, const std::string& bytes, std::size_t step) {
    malformed_finder finder(enc);
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        // The last block is cut to what is left of the input, so a step longer than the text feeds
        // it whole.
        if (!finder.feed({p, std::min(step, bytes.size() - at)})) break;
    }
    return finder.finish();
}

TEST(malformed_finder, finds_the_first_malformed_sequence_wherever_the_blocks_end) {
    const encoding* cp932 = find_code_page(932);
    ASSERT_NE(cp932, nullptr);
    const struct {
        const char* name;
        const encoding* enc;
        std::string bytes;
        std::uint64_t offset, line, column;
        // C0 and F5 can begin no sequence and are named alone; E2 82 is a good beginning and is
        // named up to the byte that breaks it.
        std::string sequence;
        bool cut_short;
    } cases[] = {
        {"overlong", &utf8_encoding(), "ab\n\xC0\xAF", 3, 2, 1, "\xC0", false},
        {"lead_with_too_few_continuations", &utf8_encoding(), "ц\r\n\rx\xE2\x82y", 6, 3, 2, "\xE2\x82", false},
        {"cut_short_at_the_end", &utf8_encoding(), "x\r\ny\xF0\x9F\x98", 4, 2, 2, "\xF0\x9F\x98", true},
        {"beyond_the_last_code_point", &utf8_encoding(), "\xF5\x80", 0, 1, 1, "\xF5", false},
        {"double_byte_pair", cp932, "a\n\x82\x7F", 2, 2, 1, "\x82\x7F", false},
        {"double_byte_lead_at_the_end", cp932, "ab\x82", 2, 1, 3, "\x82", true},
    };
    for (const auto& c : cases)
        for (const std::size_t step : {1, 2, 5, 1000}) {
            const auto found = find(*c.enc, c.bytes, step);
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(found->offset, c.offset) << c.name << " step " << step;
            EXPECT_EQ(found->line, c.line) << c.name << " step " << step;
            EXPECT_EQ(found->column, c.column) << c.name << " step " << step;
            EXPECT_EQ(found->bytes, c.sequence) << c.name << " step " << step;
            EXPECT_EQ(found->cut_short, c.cut_short) << c.name << " step " << step;
        }
}

TEST(malformed_finder, finds_nothing_in_text) {
    EXPECT_FALSE(find(utf8_encoding(), "цел x;\r\n\xF0\x9F\x98\x80", 1));
    // The s suffix takes the length from the literal, so the zero byte is fed too.
    EXPECT_FALSE(find(c_encoding(), "\xFF\x80\0"s, 1));
}

TEST(malformed_finder, counts_the_units_before_it) {
    // Blocks of 3 end after F0 and again after 80, so the four-byte sequence is split between two
    // blocks and must still count as two units.
    const auto found = find(utf8_encoding(), "ц\xF0\x9F\x98\x80z\xFF", 3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->units, 4u);  // one, two for the pair, one
}

TEST(hex_bytes, spells_each_byte_in_two_digits) {
    EXPECT_EQ(hex_bytes("\xC0\xAF\x01"), "C0 AF 01");
    EXPECT_EQ(hex_bytes(""), "");
}

}  // namespace
}  // namespace xlatsrc
