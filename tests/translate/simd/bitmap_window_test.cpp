#include "translate/simd/bitmap_window.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace xlatsrc {
namespace {

// The words and the stop of a window, found a byte at a time as the
// source-text loop would read them.
struct read_window {
    std::uint64_t starts = 0, ends = 0;
    unsigned stop = 0;
};

read_window read_one_at_a_time(std::uint64_t plain, std::uint64_t word, unsigned limit) {
    const auto bit = [](std::uint64_t bits, unsigned i) { return (bits >> i & 1) != 0; };
    read_window read;
    unsigned i = 0;
    while (i < limit) {
        if (bit(plain, i)) {
            ++i;
            continue;
        }
        if (!bit(word, i)) break;
        read.starts |= std::uint64_t{1} << i;
        while (i < limit && bit(word, i)) ++i;
        read.ends |= std::uint64_t{1} << i;
    }
    read.stop = i;
    return read;
}

// Texts spelled a byte each: 'p' plain, 'w' part of a word, 'd' both (a
// digit), 's' a stop; the window's limit is the text's end.
TEST(bitmap_window, finds_the_words_and_the_stop_that_reading_byte_by_byte_finds) {
    const std::string texts[] = {
        "",        "ppp",      "www",     "pwwp",     "wwpwwsww", "pdwdp",   "ddd",   "dwd",   "wdw",
        "pdpdwpw", "sw",       "ps",      "wws",      "wsw",      "pwdpdsw", "dddw",  "wwwwwwwwwwwwwwwwwwwwwwww",
        std::string(57, 'p'),  std::string(57, 'w'),  std::string(56, 'p') + "w",  "w" + std::string(56, 'p'),
    };
    for (const std::string& text : texts) {
        std::uint64_t plain = 0, word = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == 'p' || text[i] == 'd') plain |= std::uint64_t{1} << i;
            if (text[i] == 'w' || text[i] == 'd') word |= std::uint64_t{1} << i;
        }
        // Bits past the limit are ignored, whatever they are.
        for (const std::uint64_t beyond : {std::uint64_t{0}, ~std::uint64_t{0}}) {
            const auto limit = static_cast<unsigned>(text.size());
            const std::uint64_t outside = limit < 64 ? beyond << limit : 0;
            const bitmap_window window(plain | outside, word | outside, limit);
            const read_window read = read_one_at_a_time(plain, word, limit);
            EXPECT_EQ(window.starts, read.starts) << text;
            EXPECT_EQ(window.ends, read.ends) << text;
            EXPECT_EQ(window.stop, read.stop) << text;
        }
    }
}

TEST(bitmap_window, agrees_with_reading_byte_by_byte_on_random_bits) {
    std::mt19937_64 random(11);
    for (int round = 0; round < 200000; ++round) {
        const std::uint64_t plain = random() & random(), word = random() | random();
        const auto limit = static_cast<unsigned>(random() % 58);
        const bitmap_window window(plain, word, limit);
        const read_window read = read_one_at_a_time(plain, word, limit);
        ASSERT_EQ(window.starts, read.starts) << plain << " " << word << " " << limit;
        ASSERT_EQ(window.ends, read.ends) << plain << " " << word << " " << limit;
        ASSERT_EQ(window.stop, read.stop) << plain << " " << word << " " << limit;
    }
}

}  // namespace
}  // namespace xlatsrc
