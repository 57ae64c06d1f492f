// Where the scanner's per-character tables keep a character that needs no
// full decoding: first the 256 bytes, each a character by itself or not,
// then, for UTF-8 input, the two-byte characters in the order of their
// units, a row of 64 per first byte C0 to DF (rows C0 and C1 hold no
// character). Rows are 256 entries apart, so that a character's index is
// its two bytes in reading order with the fixed bits masked off; the
// entries between rows are never used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xlatsrc {

struct char_index {
    static constexpr std::size_t single_count = 256;
    static constexpr std::size_t row_stride = 256;
    static constexpr std::size_t row_count = 32;
    static constexpr std::size_t size = single_count + row_count * row_stride;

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
                return pair_index(both);
            }
        }
        bytes = 1;
        return *p;
    }

    // The same, chosen without a branch: for runs where one- and two-byte
    // characters alternate at random.
    static std::size_t of_utf8_without_branch(const unsigned char* p, std::size_t& bytes) {
        const unsigned both = p[0] | p[1] << 8;
        const std::size_t pair = (both & 0xC0E0u) == 0x80C0u;
        bytes = 1 + pair;
        const std::size_t single_index = both & 0xFFu;
        return single_index ^ ((single_index ^ pair_index(both)) & (0 - pair));
    }

    // The row of the two-byte characters that begin with `lead` (C0 to DF),
    // and the index of its first character.
    static unsigned row_of(unsigned char lead) { return lead & 0x1Fu; }
    static std::size_t row_start(unsigned row) { return single_count + row * row_stride; }

private:
    // `both`: the first byte, then the second as the high byte. Swapped into
    // reading order, the first byte's low five bits select the row and the
    // second byte's low six the character in it.
    static std::size_t pair_index(unsigned both) {
        const auto in_order = static_cast<std::uint16_t>(both << 8 | both >> 8);
        return single_count + (in_order & 0x1F3Fu);
    }
};

}  // namespace xlatsrc
