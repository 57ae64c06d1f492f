// Which bytes of a block are plain source text and which can be part of a
// word, one bit each, found once for the whole block by a kernel of
// byte_set_pair: the cached source-text loop then measures each run from the
// bits at its start, with no lookup of its own and no test for where one ends.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace xlatsrc {

class block_bitmap {
public:
    // The bits of a window (plain_at, word_at) that are always right.
    static constexpr unsigned window_bits = 57;

    // Room for blocks of up to `max_block` bytes.
    explicit block_bitmap(std::size_t max_block) : plain_(words_for(max_block)), word_(words_for(max_block)) {}

    // Fills the bits of [p, end] by `kernel`, which gives for the 32 bytes
    // from its argument on the masks of each set (byte_set_pair::masks);
    // reads 31 bytes past `end`. `end` ends every run: its byte is in neither set.
    template <class Kernel>
    void fill(const unsigned char* p, const unsigned char* end, Kernel kernel) {
        base_ = p;
        // Stored as words, which cannot be the kernel's tables: they stay in registers.
        std::uint32_t* plain = plain_.data();
        std::uint32_t* word = word_.data();
        for (; p <= end; p += 32) {
            const auto found = kernel(p);
            *plain++ = little_endian(found.first);
            *word++ = little_endian(found.second);
        }
    }

    // The bits of the bytes from `p` on, bit i for p[i]: those for
    // bytes up to the block's end are right, the first window_bits at least;
    // `p` lies within the block filled last.
    std::uint64_t plain_at(const unsigned char* p) const { return at(plain_, p); }
    std::uint64_t word_at(const unsigned char* p) const { return at(word_, p); }

private:
    // A word of bits for each 32 bytes of the block and its end, and one more
    // for the eight bytes read from the last one on.
    static std::size_t words_for(std::size_t max_block) { return (max_block + 1 + 31) / 32 + 2; }

    // The words are stored with their lowest byte first on every processor,
    // so that a window read from any byte on has the bits in order.
    template <class Word>
    static Word little_endian(Word bits) {
        if constexpr (std::endian::native == std::endian::little) return bits;
        else if constexpr (sizeof bits == 4) return __builtin_bswap32(bits);
        else return __builtin_bswap64(bits);
    }

    std::uint64_t at(const std::vector<std::uint32_t>& bits, const unsigned char* p) const {
        const auto index = static_cast<std::size_t>(p - base_);
        std::uint64_t window;
        std::memcpy(&window, reinterpret_cast<const unsigned char*>(bits.data()) + index / 8, sizeof window);
        return little_endian(window) >> (index % 8);
    }

    std::vector<std::uint32_t> plain_, word_;
    const unsigned char* base_ = nullptr;
};

}  // namespace xlatsrc
