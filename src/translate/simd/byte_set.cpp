#include "translate/simd/byte_set.hpp"

#include <bit>

namespace xlatsrc {

byte_set::byte_set(const std::array<bool, 256>& members, vector_level level)
    : members_(members),
      low_first_{},
      low_second_{},
      level_(level) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (!members[byte]) continue;
        auto& row = byte < 0x80 ? low_first_ : low_second_;
        row[byte & 0x0F] |= static_cast<std::uint8_t>(1u << (byte >> 4 & 7));
    }
}

#ifdef XLATSRC_X86_64_VECTORS
__attribute__((target("ssse3"))) unsigned byte_set::leading_ssse3(const unsigned char* p) const {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned members = members_ssse3(bytes);
    return static_cast<unsigned>(std::countr_zero<std::uint32_t>(~members));  // bit 16 of ~members is set
}

__attribute__((target("ssse3"))) unsigned byte_set::leading_with_utf8_pairs_ssse3(const unsigned char* p) const {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned members = members_ssse3(bytes);
    // First bytes C2 to DF: moved down by 0x42, they are the signed bytes -128 to -99.
    const unsigned firsts = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(-0x42)), _mm_set1_epi8(-98))));
    const unsigned seconds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xC0))), _mm_set1_epi8(static_cast<char>(0x80)))));
    // A pair whose second byte lies past the sixteen is left to the next call.
    const unsigned pairs = firsts & seconds >> 1;
    return static_cast<unsigned>(std::countr_zero<std::uint32_t>(~(members | pairs | pairs << 1)));
}
#else
unsigned byte_set::leading_ssse3(const unsigned char*) const { return 0; }
unsigned byte_set::leading_with_utf8_pairs_ssse3(const unsigned char*) const { return 0; }
#endif

}  // namespace xlatsrc
