// Two byte sets looked up together, 32 bytes at a time: for a loop that
// measures runs of either set from masks of its bits. Each kind of look is
// an inline function built for its vector instructions, to be inlined into
// a loop built for the same, so that the loop keeps the tables and the
// constants of the look in registers; the loop is chosen once, by which
// kind the processor has (best_look).
#pragma once

#include <cstdint>

#include "translate/byte_set.hpp"

namespace xlatsrc {

class byte_set_pair {
public:
    // Which of the bytes at `p` are in each set: bit i stands for p[i].
    struct masks {
        std::uint32_t first, second;
    };

    enum class look_kind : std::uint8_t { bytes, ssse3, avx2 };

    byte_set_pair(const byte_set& first, const byte_set& second) : first_(first), second_(second) {}

    // The best kind of look the processor and both sets allow.
    look_kind best_look() const {
        if (first_.wide_looks() && second_.wide_looks()) return look_kind::avx2;
        return first_.vectors_ && second_.vectors_ ? look_kind::ssse3 : look_kind::bytes;
    }

    // Every kind of look reads 32 bytes from `p` on and tells the same.
    masks look_by_bytes(const unsigned char* p) const {
        masks found{0, 0};
        for (unsigned i = 0; i < 32; ++i) {
            found.first |= static_cast<std::uint32_t>(first_.members_[p[i]]) << i;
            found.second |= static_cast<std::uint32_t>(second_.members_[p[i]]) << i;
        }
        return found;
    }

#ifdef XLATSRC_BYTE_SET_VECTOR_LOOKS
    // Sixteen bytes at a time; see byte_set's vector lookup.
    __attribute__((target("ssse3"))) masks look_by_ssse3(const unsigned char* p) const {
        const __m128i low_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        return {in_set_ssse3(first_, low_half) | in_set_ssse3(first_, high_half) << 16,
                in_set_ssse3(second_, low_half) | in_set_ssse3(second_, high_half) << 16};
    }

    // All 32 bytes at once: each half of the vector shuffles its own copy of the tables.
    __attribute__((target("avx2"))) masks look_by_avx2(const unsigned char* p) const {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high_bit = _mm256_set1_epi8(static_cast<char>(0x80));
        const __m256i low = _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F));
        const __m256i top = _mm256_and_si256(bytes, high_bit);
        const __m256i for_low_table = _mm256_or_si256(low, top);
        const __m256i for_high_table = _mm256_or_si256(low, _mm256_xor_si256(top, high_bit));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x07));
        const __m256i bit = _mm256_shuffle_epi8(
            _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                             1, 2, 4, 8, 16, 32, 64, -128),
            high);
        return {in_set_avx2(first_, for_low_table, for_high_table, bit),
                in_set_avx2(second_, for_low_table, for_high_table, bit)};
    }
#endif

private:
#ifdef XLATSRC_BYTE_SET_VECTOR_LOOKS
    __attribute__((target("ssse3"))) static std::uint32_t in_set_ssse3(const byte_set& set, __m128i bytes) {
        const __m128i high_bit = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i low = _mm_and_si128(bytes, _mm_set1_epi8(0x0F));
        const __m128i top = _mm_and_si128(bytes, high_bit);
        const __m128i first = _mm_shuffle_epi8(byte_set::table(set.low_first_.data()), _mm_or_si128(low, top));
        const __m128i second =
            _mm_shuffle_epi8(byte_set::table(set.low_second_.data()), _mm_or_si128(low, _mm_xor_si128(top, high_bit)));
        const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x07));
        const __m128i bit =
            _mm_shuffle_epi8(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128), high);
        const __m128i in_set = _mm_cmpeq_epi8(_mm_and_si128(_mm_or_si128(first, second), bit), bit);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(in_set));
    }

    __attribute__((target("avx2"))) static std::uint32_t in_set_avx2(const byte_set& set, __m256i for_low_table,
                                                                      __m256i for_high_table, __m256i bit) {
        const __m256i first = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(byte_set::table(set.low_first_.data())),
                                                  for_low_table);
        const __m256i second = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(byte_set::table(set.low_second_.data())),
                                                   for_high_table);
        const __m256i in_set = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_or_si256(first, second), bit), bit);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(in_set));
    }
#endif

    const byte_set& first_;
    const byte_set& second_;
};

}  // namespace xlatsrc
