#include "translate/simd/block_bitmap.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "translate/simd/byte_set_pair.hpp"

namespace xlatsrc {
namespace {

// Every window, at every place of blocks of sizes on either side of a
// kernel's 32 bytes and of a bitmap byte's 8, tells the bits of the bytes from
// there to the block's end: the first 57 of them at least.
TEST(block_bitmap, each_window_tells_the_bytes_from_its_place_to_the_end_of_the_block) {
    std::mt19937 random(5);
    std::array<bool, 256> plain_members{}, word_members{};
    for (unsigned byte = 1; byte < 256; ++byte) {
        plain_members[byte] = random() % 2 == 0;
        word_members[byte] = random() % 3 == 0;
    }
    const byte_set plain(plain_members, vector_level::bytes), word(word_members, vector_level::bytes);
    const byte_set_pair pair(plain, word);
    block_bitmap bitmap(1000);
    // Larger blocks first, so that a byte left unmapped shows what was there before.
    for (const std::size_t size : {1000, 100, 33, 32, 31, 8, 7, 1, 0}) {
        // The block, its end's zero byte, and the bytes a kernel reads past it.
        std::vector<unsigned char> block;
        for (std::size_t i = 0; i < size + 1 + 31; ++i)
            block.push_back(i == size ? 0 : static_cast<unsigned char>(random()));
        const unsigned char* const p = block.data();
        bitmap.fill(p, p + size, [&](const unsigned char* at) { return pair.masks_by_bytes(at); });
        for (std::size_t at = 0; at <= size; ++at) {
            const std::uint64_t plain_bits = bitmap.plain_at(p + at), word_bits = bitmap.word_at(p + at);
            for (std::size_t i = 0; i < block_bitmap::window_bits && at + i <= size; ++i) {
                ASSERT_EQ(plain_bits >> i & 1, plain.contains(p[at + i])) << "size " << size << ", at " << at + i;
                ASSERT_EQ(word_bits >> i & 1, word.contains(p[at + i])) << "size " << size << ", at " << at + i;
            }
        }
    }
}

}  // namespace
}  // namespace xlatsrc
