// A set of bytes that tells how many of the next sixteen bytes of a run are
// in it, with vector instructions where the processor has them, so that a
// short run costs no branch per byte and none that the run's length decides.
#pragma once

#include <array>
#include <cstdint>

namespace xlatsrc {

class byte_set {
public:
    // Looked up with vector instructions where the processor has them, or
    // one byte at a time.
    enum class lookup { vectors_if_any, bytes };
    explicit byte_set(const std::array<bool, 256>& members, lookup how = lookup::vectors_if_any);

    bool contains(unsigned char byte) const { return members_[byte]; }

    // How many of the bytes from `p` on are in the set, counted up to 16;
    // reads 16 bytes, all of which must be readable.
    unsigned leading(const unsigned char* p) const {
        if (vectors_) return leading_by_vector(p);
        unsigned count = 0;
        while (count < 16 && members_[p[count]]) ++count;
        return count;
    }

    // How many bytes from `p` on are in the set or make two-byte UTF-8
    // characters, counted up to 16 and never to the middle of a character;
    // reads 16 bytes, all of which must be readable. For sets that hold no
    // byte of 0x80 or more.
    unsigned leading_with_utf8_pairs(const unsigned char* p) const {
        if (vectors_) return leading_with_utf8_pairs_by_vector(p);
        unsigned count = 0;
        while (count < 16) {
            if (members_[p[count]]) {
                ++count;
            } else if (count < 15 && p[count] - 0xC2u < 0x1Eu && (p[count + 1] & 0xC0u) == 0x80u) {
                count += 2;
            } else {
                break;
            }
        }
        return count;
    }

private:
    friend class byte_set_pair;

    unsigned leading_by_vector(const unsigned char* p) const;
    unsigned leading_with_utf8_pairs_by_vector(const unsigned char* p) const;

    std::array<bool, 256> members_;
    // For the vector lookup: per low half of a byte, a bit for each high
    // half with which it makes a member (high halves 0 to 7, then 8 to 15).
    alignas(16) std::array<std::uint8_t, 16> low_first_;
    alignas(16) std::array<std::uint8_t, 16> low_second_;
    bool vectors_;
};

}  // namespace xlatsrc
