// A set of bytes that tells how many of the next sixteen bytes of a run are
// in it, with the vector kernels of the run's level, so that a short run
// costs no branch per byte and none that the run's length decides.
#pragma once

#include <bit>
#include <array>
#include <cstdint>

#include "translate/simd/vector_level.hpp"

namespace xlatsrc {

class byte_set {
public:
    // Looked up with the kernels that `level` allows: 16 bytes at once from
    // ssse3 on, 32 from avx2 on, else one byte at a time.
    byte_set(const std::array<bool, 256>& members, vector_level level);

    bool contains(unsigned char byte) const { return members_[byte]; }

    // How many of the bytes from `p` on are in the set, counted up to 16;
    // reads 16 bytes, all of which must be readable.
    unsigned leading(const unsigned char* p) const {
        if (level_ != vector_level::bytes) return leading_ssse3(p);
        unsigned count = 0;
        while (count < 16 && members_[p[count]]) ++count;
        return count;
    }

    // How many bytes from `p` on are in the set or make two-byte UTF-8
    // characters, counted up to 16 and never to the middle of a character;
    // reads 16 bytes, all of which must be readable. For sets that hold no
    // byte of 0x80 or more.
    unsigned leading_with_utf8_pairs(const unsigned char* p) const {
        if (level_ != vector_level::bytes) return leading_with_utf8_pairs_ssse3(p);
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

    // The level the set was made for: at avx2, the 32-byte kernels below and
    // those of byte_set_pair may be used.
    vector_level level() const { return level_; }

    // The end of the run of members from `p` on, 16 bytes at a time; reads
    // 16 bytes past it. The run must end: the zero byte after a block is no
    // member of the sets that runs are measured with.
    const unsigned char* run_end(const unsigned char* p) const {
        for (unsigned length = 16; length == 16;) {
            length = leading(p);
            p += length;
        }
        return p;
    }

    // The end of the run of members and two-byte UTF-8 characters from `p`
    // on, 16 bytes at a time. A lookup that ends one byte short of its 16
    // may have left a pair to the next.
    const unsigned char* run_end_with_utf8_pairs(const unsigned char* p) const {
        for (unsigned length = 16; length >= 15;) {
            length = leading_with_utf8_pairs(p);
            p += length;
        }
        return p;
    }

#ifdef XLATSRC_X86_64_VECTORS
    // As leading, for 32 bytes, at level avx2: to be inlined into a
    // loop built for AVX2.
    __attribute__((target("avx2"))) unsigned leading_avx2(const unsigned char* p) const {
        const std::uint64_t members = members_avx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        return static_cast<unsigned>(std::countr_zero<std::uint64_t>(~members));  // bit 32 of ~members is set
    }

    // As leading_with_utf8_pairs, for 32 bytes, at level avx2: to be
    // inlined into a loop built for AVX2. Tells too whether the run holds a
    // two-byte character.
    struct utf8_run {
        unsigned length;
        bool has_pairs;
    };
    __attribute__((target("avx2"))) utf8_run leading_with_utf8_pairs_avx2(const unsigned char* p) const {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high_bit = _mm256_set1_epi8(static_cast<char>(0x80));
        const std::uint32_t members = members_avx2(bytes);
        // First bytes C2 to DF: moved down by 0x42, they are the signed bytes -128 to -99.
        const auto firsts = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpgt_epi8(_mm256_set1_epi8(-98), _mm256_add_epi8(bytes, _mm256_set1_epi8(-0x42)))));
        const auto seconds = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xC0))), high_bit)));
        // A pair whose second byte lies past the 32 is left to the next call.
        const std::uint32_t pairs = firsts & seconds >> 1;
        const std::uint64_t taken = members | pairs | pairs << 1;
        const auto length = static_cast<unsigned>(std::countr_zero<std::uint64_t>(~taken));  // bit 32 of ~taken is set
        return {length, (pairs & ((std::uint64_t{1} << length) - 1)) != 0};
    }

    // As run_end, 32 bytes at a time, at level avx2.
    __attribute__((target("avx2"), flatten)) const unsigned char* run_end_avx2(const unsigned char* p) const {
        for (unsigned length = 32; length == 32;) {
            length = leading_avx2(p);
            p += length;
        }
        return p;
    }

    // As run_end_with_utf8_pairs, 32 bytes at a time, at level avx2; tells
    // too whether the run holds a two-byte character.
    __attribute__((target("avx2"), flatten)) const unsigned char* run_end_with_utf8_pairs_avx2(
        const unsigned char* p, bool& has_pairs) const {
        bool pairs = false;
        for (unsigned length = 32; length >= 31;) {
            const utf8_run run = leading_with_utf8_pairs_avx2(p);
            pairs |= run.has_pairs;
            length = run.length;
            p += length;
        }
        has_pairs = pairs;
        return p;
    }
#endif

private:
    friend class byte_set_pair;

#ifdef XLATSRC_X86_64_VECTORS
    // A bit for each of the 16 bytes that is in the set. Each table answers
    // for its half of the byte range: a shuffle index with its top bit set
    // gives zero.
    __attribute__((target("ssse3"))) std::uint32_t members_ssse3(__m128i bytes) const {
        const __m128i high_bit = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i low = _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
        const __m128i top = _mm_and_si128(bytes, high_bit);
        const __m128i first = _mm_shuffle_epi8(table(low_first_.data()), _mm_or_si128(low, top));
        const __m128i second =
            _mm_shuffle_epi8(table(low_second_.data()), _mm_or_si128(low, _mm_xor_si128(top, high_bit)));
        const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x07));
        const __m128i bit =
            _mm_shuffle_epi8(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128), high);
        const __m128i in_set = _mm_cmpeq_epi8(_mm_and_si128(_mm_or_si128(first, second), bit), bit);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(in_set));
    }

    // The same for 32 bytes: each half of the vector shuffles its own copy of the tables.
    __attribute__((target("avx2"))) std::uint32_t members_avx2(__m256i bytes) const {
        const __m256i high_bit = _mm256_set1_epi8(static_cast<char>(0x80));
        const __m256i low = _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F));
        const __m256i top = _mm256_and_si256(bytes, high_bit);
        const __m256i first =
            _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(table(low_first_.data())), _mm256_or_si256(low, top));
        const __m256i second = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(table(low_second_.data())),
                                                   _mm256_or_si256(low, _mm256_xor_si256(top, high_bit)));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x07));
        const __m256i bit = _mm256_shuffle_epi8(
            _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                             1, 2, 4, 8, 16, 32, 64, -128),
            high);
        const __m256i in_set = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_or_si256(first, second), bit), bit);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(in_set));
    }

    static __m128i table(const std::uint8_t* bytes) { return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes)); }
#endif

    unsigned leading_ssse3(const unsigned char* p) const;
    unsigned leading_with_utf8_pairs_ssse3(const unsigned char* p) const;

    std::array<bool, 256> members_;
    // For the vector lookup: per low half of a byte, a bit for each high
    // half with which it makes a member (high halves 0 to 7, then 8 to 15).
    alignas(16) std::array<std::uint8_t, 16> low_first_;
    alignas(16) std::array<std::uint8_t, 16> low_second_;
    vector_level level_;
};

}  // namespace xlatsrc
