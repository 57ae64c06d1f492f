#include "translate/simd/byte_set.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace xlatsrc {
namespace {

// The length of the leading run among `size` bytes as the set's own membership tells it.
unsigned expected_run(const byte_set& set, const unsigned char* p, unsigned size = 16) {
    unsigned count = 0;
    while (count < size && set.contains(p[count])) ++count;
    return count;
}

// The sets of one membership at every level the processor has.
std::vector<byte_set> at_every_level(const std::array<bool, 256>& members) {
    std::vector<byte_set> sets;
    for (const vector_level level : levels_up_to(processor_vector_level())) sets.emplace_back(members, level);
    return sets;
}

// Sets with members in both halves of the byte range, and the edges of each
// half-byte row, where a vector lookup picks the wrong table or bit.
TEST(byte_set, leading_run_is_the_count_of_members_at_every_level) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::array<bool, 256> members{};
        const unsigned density = round % 4;  // none, a quarter, a half, nearly all
        for (unsigned byte = 0; byte < 256; ++byte)
            members[byte] = density != 0 && random() % 4 < density + (density == 3);
        const std::vector<byte_set> sets = at_every_level(members);
        std::vector<unsigned char> input(64);
        for (int trial = 0; trial < 50; ++trial) {
            for (auto& byte : input) {
                // Mostly members, so that runs are long enough to end anywhere.
                byte = static_cast<unsigned char>(random());
                for (int tries = 0; tries < 3 && !members[byte]; ++tries) byte = static_cast<unsigned char>(random());
            }
            for (std::size_t level = 0; level < sets.size(); ++level) {
                const byte_set& set = sets[level];
                const std::string_view name = name_of(static_cast<vector_level>(level));
                for (std::size_t at = 0; at + 16 <= input.size(); ++at)
                    ASSERT_EQ(set.leading(&input[at]), expected_run(set, &input[at])) << name << ", round " << round;
#ifdef XLATSRC_X86_64_VECTORS
                if (set.level() != vector_level::avx2) continue;
                for (std::size_t at = 0; at + 32 <= input.size(); ++at)
                    ASSERT_EQ(set.leading_avx2(&input[at]), expected_run(set, &input[at], 32))
                        << "32 bytes at once, round " << round;
#endif
            }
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
    const std::vector<byte_set> sets = at_every_level(members);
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
        for (std::size_t level = 0; level < sets.size(); ++level) {
            const byte_set& set = sets[level];
            const std::string_view name = name_of(static_cast<vector_level>(level));
            for (std::size_t at = 0; at + 16 <= input.size(); ++at)
                ASSERT_EQ(set.leading_with_utf8_pairs(&input[at]), expected_utf8_run(set, &input[at], 16).length)
                    << name << ", trial " << trial;
#ifdef XLATSRC_X86_64_VECTORS
            if (set.level() != vector_level::avx2) continue;
            for (std::size_t at = 0; at + 32 <= input.size(); ++at) {
                const utf8_run expected = expected_utf8_run(set, &input[at], 32);
                const byte_set::utf8_run found = set.leading_with_utf8_pairs_avx2(&input[at]);
                ASSERT_EQ(found.length, expected.length) << "32 bytes at once, trial " << trial;
                ASSERT_EQ(found.has_pairs, expected.has_pairs) << "32 bytes at once, trial " << trial;
            }
#endif
        }
    }
}

TEST(byte_set, every_single_byte_is_told_apart) {
    for (unsigned member = 0; member < 256; ++member) {
        std::array<bool, 256> members{};
        members[member] = true;
        for (const byte_set& set : at_every_level(members)) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                unsigned char input[16];
                for (auto& b : input) b = static_cast<unsigned char>(byte);
                ASSERT_EQ(set.leading(input), byte == member ? 16u : 0u) << member << " against " << byte;
            }
        }
    }
}

}  // namespace
}  // namespace xlatsrc
