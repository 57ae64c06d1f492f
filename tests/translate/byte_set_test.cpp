#include "translate/byte_set.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace xlatsrc {
namespace {

// The length of the leading run among `size` bytes as the set's own membership tells it.
unsigned expected_run(const byte_set& set, const unsigned char* p, unsigned size = 16) {
    unsigned count = 0;
    while (count < size && set.contains(p[count])) ++count;
    return count;
}

// Sets with members in both halves of the byte range, and the edges of each
// half-byte row, where a vector lookup picks the wrong table or bit.
TEST(byte_set, leading_run_is_the_count_of_members_in_both_lookups) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::array<bool, 256> members{};
        const unsigned density = round % 4;  // none, a quarter, a half, nearly all
        for (unsigned byte = 0; byte < 256; ++byte)
            members[byte] = density != 0 && random() % 4 < density + (density == 3);
        const byte_set vectors(members), bytes(members, byte_set::lookup::bytes);
        std::vector<unsigned char> input(64);
        for (int trial = 0; trial < 50; ++trial) {
            for (auto& byte : input) {
                // Mostly members, so that runs are long enough to end anywhere.
                byte = static_cast<unsigned char>(random());
                for (int tries = 0; tries < 3 && !members[byte]; ++tries) byte = static_cast<unsigned char>(random());
            }
            for (std::size_t at = 0; at + 16 <= input.size(); ++at) {
                const unsigned expected = expected_run(vectors, &input[at]);
                ASSERT_EQ(vectors.leading(&input[at]), expected) << "vector lookup, round " << round;
                ASSERT_EQ(bytes.leading(&input[at]), expected) << "byte lookup, round " << round;
            }
#ifdef XLATSRC_X86_VECTORS
            if (!vectors.wide_looks()) continue;
            for (std::size_t at = 0; at + 32 <= input.size(); ++at)
                ASSERT_EQ(vectors.leading_avx2(&input[at]), expected_run(vectors, &input[at], 32))
                    << "32 bytes at once, round " << round;
#endif
        }
    }
}

// The run over members and two-byte UTF-8 characters among `size` bytes,
// told a character at a time, and whether it holds such a character.
struct utf8_run {
    unsigned length = 0;
    bool has_pairs = false;
};
utf8_run expected_utf8_run(const byte_set& set, const unsigned char* p, unsigned size) {
    utf8_run run;
    while (run.length < size) {
        const unsigned char* const at = p + run.length;
        if (set.contains(*at)) {
            ++run.length;
        } else if (run.length + 1 < size && at[0] >= 0xC2 && at[0] <= 0xDF && at[1] >= 0x80 && at[1] <= 0xBF) {
            run.length += 2;
            run.has_pairs = true;
        } else {
            break;
        }
    }
    return run;
}

// ASCII members among two-byte characters, lone first and second bytes, the
// overlong first bytes C0 and C1, and first bytes of longer characters.
TEST(byte_set, utf8_run_takes_members_and_whole_two_byte_characters) {
    std::mt19937 random(11);
    std::array<bool, 256> members{};
    for (unsigned byte = 1; byte < 0x80; ++byte) members[byte] = byte != '*' && byte != '\n';
    const byte_set vectors(members), bytes(members, byte_set::lookup::bytes);
    const std::vector<std::vector<unsigned char>> pieces = {
        {'a'}, {' '}, {'*'}, {'\n'}, {0xD0, 0xB6}, {0xC2, 0xAB}, {0xDF, 0xBF}, {0xC2}, {0xB6},
        {0xC0, 0x80}, {0xC1, 0xBF}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}, {0xD0, 0xD0, 0xB6}};
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<unsigned char> input;
        while (input.size() < 64) {
            // Mostly letters and whole characters, so that runs are long.
            const std::size_t pick = random() % 3 == 0 ? random() % pieces.size() : random() % 2 == 0 ? 0 : 4;
            const auto& piece = pieces[pick];
            input.insert(input.end(), piece.begin(), piece.end());
        }
        for (std::size_t at = 0; at + 16 <= input.size(); ++at) {
            const unsigned expected = expected_utf8_run(vectors, &input[at], 16).length;
            ASSERT_EQ(vectors.leading_with_utf8_pairs(&input[at]), expected) << "vector lookup, trial " << trial;
            ASSERT_EQ(bytes.leading_with_utf8_pairs(&input[at]), expected) << "byte lookup, trial " << trial;
        }
#ifdef XLATSRC_X86_VECTORS
        if (!vectors.wide_looks()) continue;
        for (std::size_t at = 0; at + 32 <= input.size(); ++at) {
            const utf8_run expected = expected_utf8_run(vectors, &input[at], 32);
            const byte_set::utf8_run found = vectors.leading_with_utf8_pairs_avx2(&input[at]);
            ASSERT_EQ(found.length, expected.length) << "32 bytes at once, trial " << trial;
            ASSERT_EQ(found.has_pairs, expected.has_pairs) << "32 bytes at once, trial " << trial;
        }
#endif
    }
}

TEST(byte_set, every_single_byte_is_told_apart) {
    for (unsigned member = 0; member < 256; ++member) {
        std::array<bool, 256> members{};
        members[member] = true;
        const byte_set set(members);
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned char input[16];
            for (auto& b : input) b = static_cast<unsigned char>(byte);
            ASSERT_EQ(set.leading(input), byte == member ? 16u : 0u) << member << " against " << byte;
        }
    }
}

}  // namespace
}  // namespace xlatsrc
