#include "translate/byte_set.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace xlatsrc {
namespace {

// The length of the leading run as the set's own membership tells it.
unsigned expected_run(const byte_set& set, const unsigned char* p) {
    unsigned count = 0;
    while (count < 16 && set.contains(p[count])) ++count;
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
        }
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
