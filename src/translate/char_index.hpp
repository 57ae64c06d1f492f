// Where the scanner's per-character tables keep a character that needs no
// full decoding: first the 256 bytes, each a character by itself or not,
// then, for UTF-8 input, the two-byte characters in the order of their
// units (rows of 64 per first byte C0 to DF; rows C0 and C1 hold no
// character).
#pragma once

#include <cstddef>

namespace xlatsrc {

struct char_index {
    static constexpr std::size_t single_count = 256;
    static constexpr std::size_t pair_count = 32 * 64;
    static constexpr std::size_t size = single_count + pair_count;

    // The index of the character at `p`, and its length in `bytes`: of a
    // two-byte character when `utf8_input` and the two bytes at `p` make
    // one, else of the byte at `p`. Reads the byte after `p`: it must be
    // readable.
    template <bool utf8_input>
    static std::size_t of(const unsigned char* p, std::size_t& bytes) {
        if constexpr (utf8_input) {
            // Both bytes at once: a first byte 110xxxxx, a second 10xxxxxx.
            const unsigned both = p[0] | p[1] << 8;
            if ((both & 0xC0E0u) == 0x80C0u) {
                bytes = 2;
                return (both & 0xFFu) * 64 + (both >> 8) - (0xC0 * 64 + 0x80 - single_count);
            }
        }
        bytes = 1;
        return *p;
    }

    // The same, chosen without a branch: for runs where one- and two-byte
    // characters alternate at random.
    static std::size_t of_utf8_without_branch(const unsigned char* p, std::size_t& bytes) {
        const std::size_t both = p[0] | p[1] << 8;
        const std::size_t pair = (both & 0xC0E0u) == 0x80C0u;
        const std::size_t pair_index = (both & 0xFFu) * 64 + (both >> 8) - (0xC0 * 64 + 0x80 - single_count);
        bytes = 1 + pair;
        const std::size_t single_index = both & 0xFFu;
        return single_index ^ ((single_index ^ pair_index) & (0 - pair));
    }

    // The row of the two-byte characters that begin with `lead` (C0 to DF),
    // and the index of its first character.
    static unsigned row_of(unsigned char lead) { return lead & 0x1Fu; }
    static std::size_t row_start(unsigned row) { return single_count + row * 64; }
};

}  // namespace xlatsrc
