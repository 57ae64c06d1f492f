#include "translate/simd/byte_set_pair.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace xlatsrc {
namespace {

std::array<bool, 256> random_members(std::mt19937& random, unsigned density) {
    std::array<bool, 256> members{};
    for (unsigned byte = 0; byte < 256; ++byte) members[byte] = density != 0 && random() % 4 < density + (density == 3);
    return members;
}

// Every kernel that the processor's level allows gives the masks of a byte at a time,
// for sets with members in both halves of the byte range, and bytes at every
// place of the 32, in either half of a 32-byte vector.
TEST(byte_set_pair, every_kernel_tells_each_byte_of_the_32_as_the_sets_do) {
    std::mt19937 random(11);
    for (int round = 0; round < 100; ++round) {
        const vector_level level = processor_vector_level();
        const byte_set first(random_members(random, round % 4), level),
            second(random_members(random, (round / 4) % 4), level);
        const byte_set_pair pair(first, second);
        std::vector<unsigned char> input(96);
        for (auto& byte : input) byte = static_cast<unsigned char>(random());
        for (std::size_t at = 0; at + 32 <= input.size(); ++at) {
            const unsigned char* const p = &input[at];
            byte_set_pair::masks expected{0, 0};
            for (unsigned i = 0; i < 32; ++i) {
                expected.first |= static_cast<std::uint32_t>(first.contains(p[i])) << i;
                expected.second |= static_cast<std::uint32_t>(second.contains(p[i])) << i;
            }
            const auto check = [&](byte_set_pair::masks found, const char* kind) {
                ASSERT_EQ(found.first, expected.first) << kind << ", round " << round;
                ASSERT_EQ(found.second, expected.second) << kind << ", round " << round;
            };
            check(pair.masks_by_bytes(p), "bytes");
#ifdef XLATSRC_X86_64_VECTORS
            if (level >= vector_level::ssse3) check(pair.masks_by_ssse3(p), "ssse3");
            if (level >= vector_level::avx2) check(pair.masks_by_avx2(p), "avx2");
#endif
        }
    }
}

}  // namespace
}  // namespace xlatsrc
