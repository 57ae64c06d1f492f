// Two byte sets looked up together, 32 bytes at a time, giving a mask of
// each set's bytes: the kernels that fill a block_bitmap. Each is an inline
// function built for its vector instructions, to be inlined into a loop
// built for the same, so that the loop keeps the tables and the constants of
// the kernel in registers; the loop is chosen once, by the run's vector
// level, for which both sets must have been made.
#pragma once

#include <cstdint>

#include "translate/simd/byte_set.hpp"

namespace xlatsrc {

class byte_set_pair {
public:
    // Which of the bytes at `p` are in each set: bit i stands for p[i].
    struct masks {
        std::uint32_t first, second;
    };

    byte_set_pair(const byte_set& first, const byte_set& second) : first_(first), second_(second) {}

    // Every kernel reads 32 bytes from `p` on and gives the same masks.
    masks masks_by_bytes(const unsigned char* p) const {
        masks found{0, 0};
        for (unsigned i = 0; i < 32; ++i) {
            found.first |= static_cast<std::uint32_t>(first_.members_[p[i]]) << i;
            found.second |= static_cast<std::uint32_t>(second_.members_[p[i]]) << i;
        }
        return found;
    }

#ifdef XLATSRC_X86_64_VECTORS
    // For the levels ssse3 and avx2.
    __attribute__((target("ssse3"))) masks masks_by_ssse3(const unsigned char* p) const {
        const __m128i low_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high_half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        return {first_.members_ssse3(low_half) | first_.members_ssse3(high_half) << 16,
                second_.members_ssse3(low_half) | second_.members_ssse3(high_half) << 16};
    }

    __attribute__((target("avx2"))) masks masks_by_avx2(const unsigned char* p) const {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        return {first_.members_avx2(bytes), second_.members_avx2(bytes)};
    }
#endif

private:
    const byte_set& first_;
    const byte_set& second_;
};

}  // namespace xlatsrc
