/*
 * Checks that a source wrapped around another byte source recognises a leading byte order mark,
 * drops it and serves the rest as UTF-8. Each test builds input bytes, puts them behind an inner
 * source that limits what one read returns, wraps that source and drains the wrapper into a string
 * to compare. The results must depend on the bytes alone, so step and buffer sizes are varied to
 * cut marks, units and surrogate pairs at different places.
 */
#include "text/unmarked_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace xlatsrc {
namespace {

using namespace std::string_literals;

// Serves its bytes a few at a time, as a pipe may.
class trickling_source final : public byte_source {
public:
    trickling_source(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        // at_ never passes the end, so the subtraction cannot wrap. Once all bytes are served the
        // count is 0, which read_through takes as the end; a step of 0 would look the same.
        const std::size_t count = std::min({buffer.size(), step_, bytes_.size() - at_});
        std::memcpy(buffer.data(), bytes_.data() + at_, count);
        at_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

// Everything the source serves, read with buffers of `buffer_size` bytes.
std::string read_through(unmarked_source& source, std::size_t buffer_size) {
    std::string text;
    std::vector<unsigned char> buffer(buffer_size);
    for (;;) {
        const auto count = source.read(buffer);
        // The suffix keeps a failure apart from a normal end, and any text read before it still
        // shows in the mismatch.
        if (!count) return text + "<failed>";
        if (*count == 0) return text;
        text.append(reinterpret_cast<const char*>(buffer.data()), *count);
    }
}

TEST(unmarked_source, serves_the_text_after_the_mark_in_utf8_however_it_arrives) {
    // The s suffix keeps zero bytes inside a literal, which a plain C string would end at. In the
    // pair case, 3D D8 00 DE are the units D83D DE00, that is 0x10000 + (0x3D << 10) + 0x200 =
    // U+1F600.
    const struct {
        const char* name;
        std::string bytes;
        byte_order_mark mark;
        std::string text;
    } cases[] = {
        {"none", "цел x;", byte_order_mark::none, "цел x;"},
        {"empty", "", byte_order_mark::none, ""},
        {"two_bytes_no_mark", "ab", byte_order_mark::none, "ab"},
        {"utf8", "\xEF\xBB\xBFцел", byte_order_mark::utf8, "цел"},
        {"utf8_mark_alone", "\xEF\xBB\xBF", byte_order_mark::utf8, ""},
        {"utf8_mark_cut_short", "\xEF\xBB", byte_order_mark::none, "\xEF\xBB"},
        {"utf16le", "\xFF\xFE\x46\x04x\0\r\0\n\0"s, byte_order_mark::utf16le, "цx\r\n"},
        {"utf16be", "\xFE\xFF\x04\x46\0x"s, byte_order_mark::utf16be, "цx"},
        {"utf16le_surrogate_pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, byte_order_mark::utf16le, "\xF0\x9F\x98\x80"},
        // A unit that is no character becomes FF, which no UTF-8 text holds.
        {"utf16le_lone_high_surrogate", "\xFF\xFE\x3D\xD8x\0"s, byte_order_mark::utf16le, "\xFFx"},
        {"utf16le_lone_high_surrogate_at_the_end", "\xFF\xFEx\0\x3D\xD8"s, byte_order_mark::utf16le, "x\xFF"},
        {"utf16le_lone_low_surrogate", "\xFF\xFE\x00\xDEx\0"s, byte_order_mark::utf16le, "\xFFx"},
        {"utf16le_odd_last_byte", "\xFF\xFEx\0y"s, byte_order_mark::utf16le, "x\xFF"},
    };
    for (const auto& c : cases)
        for (const std::size_t step : {1, 2, 3, 1000})
            for (const std::size_t buffer_size : {8, 4096}) {
                // Built anew for each combination, as the inner source cannot go back to its
                // start.
                trickling_source inner(c.bytes, step);
                unmarked_source source(inner);
                EXPECT_EQ(source.mark(), c.mark) << c.name << " step " << step;
                EXPECT_EQ(read_through(source, buffer_size), c.text)
                    << c.name << " step " << step << " buffer " << buffer_size;
            }
}

TEST(unmarked_source, converts_long_utf16_text_through_small_buffers) {
    std::string bytes = "\xFF\xFE";
    std::string text;
    // Each turn adds 8 input bytes and 7 bytes of text. The odd step of 777 can end a read inside
    // a unit, and 13 is no multiple of 7, so buffer ends fall at shifting places in the
    // characters.
    for (int i = 0; i < 5000; ++i) {
        bytes += "\x46\x04\x3D\xD8\x00\xDEz\0"s;  // ц, U+1F600, z
        text += "ц\xF0\x9F\x98\x80z";
    }
    trickling_source inner(bytes, 777);
    unmarked_source source(inner);
    EXPECT_EQ(read_through(source, 13), text);
}

// Surrogates of both kinds, odd lengths and plain units in any order: the
// text does not depend on how reads cut it.
TEST(unmarked_source, gives_the_same_text_however_the_reads_cut_utf16) {
    // The fixed seed repeats the same inputs on every run; an added or removed draw changes all
    // that follow.
    std::mt19937 random(23);
    const char16_t units[] = {u'x', u'\n', 0x0446, 0x20AC, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0xFFFF};
    for (int round = 0; round < 200; ++round) {
        std::string bytes = round % 2 ? "\xFF\xFE" : "\xFE\xFF";
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const char16_t unit = units[random() % std::size(units)];
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            // Odd rounds are little-endian, matching the mark chosen above: 0x0446 goes in as 46
            // 04, and in even rounds as 04 46.
            bytes += round % 2 ? std::string{low, high} : std::string{high, low};
        }
        // About a third of the inputs end in half a unit.
        if (random() % 3 == 0) bytes += 'z';
        // The mark makes the size at least 2, so this step is never 0.
        trickling_source whole_inner(bytes, bytes.size());
        unmarked_source whole(whole_inner);
        const std::string expected = read_through(whole, 4096);
        trickling_source cut_inner(bytes, 1 + random() % 7);
        unmarked_source cut(cut_inner);
        EXPECT_EQ(read_through(cut, 8 + random() % 9), expected) << "round " << round;
    }
}

TEST(unmarked_source, a_failed_read_stays_failed) {
    class failing_source final : public byte_source {
    public:
        // Fails from the first call, so the expected string is the suffix alone: a failure must
        // not pass for empty input.
        std::optional<std::size_t> read(std::span<unsigned char>) override { return std::nullopt; }
    } failing;
    unmarked_source source(failing);
    EXPECT_EQ(read_through(source, 64), "<failed>");
}

}  // namespace
}  // namespace xlatsrc
