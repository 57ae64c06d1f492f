#include "translate/simd/utf8_to_code_page.hpp"

#include <bit>

#include "translate/char_index.hpp"
#include "translate/simd/vector_level.hpp"

namespace xlatsrc {

namespace {

bool writes_ascii_as_itself(const run_table& runs) {
    for (unsigned byte = 1; byte < 0x80; ++byte) {
        const run_table::encoded_char& encoded = runs.encoded()[byte];
        if (encoded.size != 1 || static_cast<unsigned char>(encoded.bytes[0]) != byte) return false;
    }
    return true;
}

#ifdef XLATSRC_X86_64_VECTORS
// For each set of eight bytes to keep (bit i for byte i), the places of the
// kept ones in order, a byte each: a shuffle that packs them.
constexpr std::array<std::uint64_t, 256> make_packing_shuffles() {
    std::array<std::uint64_t, 256> shuffles{};
    for (unsigned kept = 0; kept < 256; ++kept) {
        unsigned count = 0;
        for (unsigned i = 0; i < 8; ++i)
            if (kept >> i & 1) shuffles[kept] |= std::uint64_t{i} << 8 * count++;
    }
    return shuffles;
}
constexpr std::array<std::uint64_t, 256> packing_shuffles = make_packing_shuffles();

// Writes the bytes of `bytes` whose bits are set in `kept`, in order, from
// `out` on, and 16 bytes from there at most; returns the end of them.
__attribute__((target("avx2,popcnt"))) char* write_kept(__m128i bytes, unsigned kept, char* out) {
    const unsigned low = kept & 0xFFu, high = kept >> 8 & 0xFFu;
    const __m128i shuffle = _mm_set_epi64x(static_cast<long long>(packing_shuffles[high] + 0x0808080808080808u),
                                           static_cast<long long>(packing_shuffles[low]));
    const __m128i packed = _mm_shuffle_epi8(bytes, shuffle);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    out += std::popcount(low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpackhi_epi64(packed, packed));
    return out + std::popcount(high);
}

__attribute__((target("avx2"))) inline __m256i bytes_of(unsigned value) {
    return _mm256_set1_epi8(static_cast<char>(value));
}

// The top bits of the bytes of `lanes`, of those in the block only.
__attribute__((target("avx2"))) inline std::uint32_t mask_of(__m256i lanes, std::uint32_t in_block) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes)) & in_block;
}

// Sixteen entries of a table, in both halves of a vector.
__attribute__((target("avx2"))) inline __m256i table_part(const utf8_to_code_page::pair_table& table,
                                                          unsigned index) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * index)));
}

// The first bytes of characters of two bytes or more (C0 to FF) among the
// lanes of the block: signed, they are above BF, and so is ASCII.
__attribute__((target("avx2"))) inline std::uint32_t leads_of(__m256i bytes, std::uint32_t in_block) {
    return mask_of(bytes, in_block) & mask_of(_mm256_cmpgt_epi8(bytes, bytes_of(0xBF)), in_block);
}

// The entries at `places` of two parts of 16: of the high part where the
// top bit of `take_high`'s byte is set.
__attribute__((target("avx2"))) inline __m256i look_up_in_two_parts(__m256i low_part, __m256i high_part,
                                                                    __m256i places, __m256i take_high) {
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(low_part, places), _mm256_shuffle_epi8(high_part, places),
                              take_high);
}

// The lanes of a block of `size` bytes, of 32 at most.
inline std::uint32_t lanes_of(std::size_t size) {
    return size < 32 ? (std::uint32_t{1} << size) - 1 : ~std::uint32_t{0};
}

// The first byte of C0 or more among the 32 from `p` on that lie before
// `end`, or 0.
__attribute__((target("avx2"))) unsigned char first_lead(const unsigned char* p, const unsigned char* end) {
    const std::uint32_t in_block = lanes_of(static_cast<std::size_t>(end - p));
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const std::uint32_t leads = leads_of(bytes, in_block);
    return leads != 0 ? p[std::countr_zero(leads)] : 0;
}

__attribute__((target("avx2,popcnt"))) const unsigned char* utf8_to_code_page_avx2(
    const unsigned char* p, const unsigned char* limit, const unsigned char* end, char*& out_at,
    const utf8_to_code_page::pair_table& table, unsigned char lead) {
    // The table in eight parts of 16, each in both halves of a vector.
    const __m256i part0 = table_part(table, 0), part1 = table_part(table, 1), part2 = table_part(table, 2),
                  part3 = table_part(table, 3), part4 = table_part(table, 4), part5 = table_part(table, 5),
                  part6 = table_part(table, 6), part7 = table_part(table, 7);
    const __m256i pair_lead = bytes_of(lead & 0xFEu);
    char* out = out_at;
    while (p < limit) {
        const auto size = static_cast<std::size_t>(end - p);
        const std::uint32_t in_block = lanes_of(size);
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const std::uint32_t leads = leads_of(bytes, in_block);
        const std::uint32_t seconds = mask_of(bytes, in_block) & ~leads;
        const std::uint32_t in_pair =
            mask_of(_mm256_cmpeq_epi8(_mm256_and_si256(bytes, bytes_of(0xFE)), pair_lead), in_block);
        const std::uint32_t zeros = mask_of(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()), in_block);
        // Each second byte's place in the table: the low bit of the byte
        // before it (its first byte) and its own low six bits.
        const __m256i before = _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(bytes, bytes, 0x08), 15);
        const __m256i place = _mm256_or_si256(_mm256_and_si256(bytes, bytes_of(0x3F)),
                                              _mm256_and_si256(_mm256_slli_epi16(before, 6), bytes_of(0x40)));
        // Sixteen entries per shuffle, then chosen by the place's bits 4, 5
        // and 6, each moved to the top bit of its byte for the blend.
        const __m256i bit4 = _mm256_slli_epi16(place, 3), bit5 = _mm256_slli_epi16(place, 2),
                      bit6 = _mm256_slli_epi16(place, 1);
        const __m256i looked_up = _mm256_blendv_epi8(
            _mm256_blendv_epi8(look_up_in_two_parts(part0, part1, place, bit4),
                               look_up_in_two_parts(part2, part3, place, bit4), bit5),
            _mm256_blendv_epi8(look_up_in_two_parts(part4, part5, place, bit4),
                               look_up_in_two_parts(part6, part7, place, bit4), bit5),
            bit6);
        const std::uint32_t not_written = mask_of(_mm256_cmpeq_epi8(looked_up, _mm256_setzero_si256()), in_block);
        // Where the block holds other than ASCII but the zero and characters
        // of two bytes of the pair that are written as one byte.
        const std::uint32_t others =
            (leads & ~in_pair) | zeros | (seconds ^ (leads << 1 & in_block)) | (not_written & seconds);
        // The block's characters, up to the first other one; a first byte in
        // the last place goes to the next block, with its second.
        std::size_t taken = size < 32 ? size : 32 - (leads >> 31);
        if (others != 0) {
            const auto first = static_cast<std::size_t>(std::countr_zero<std::uint32_t>(others));
            taken = first - (first != 0 && (leads >> (first - 1) & 1));
        }
        // ASCII as it stands, the second bytes looked up, the first dropped.
        const __m256i written = _mm256_blendv_epi8(bytes, looked_up, bytes);
        const std::uint32_t kept = ~leads & lanes_of(taken);
        out = write_kept(_mm256_castsi256_si128(written), kept & 0xFFFFu, out);
        out = write_kept(_mm256_extracti128_si256(written, 1), kept >> 16, out);
        p += taken;
        if (others != 0) break;
    }
    out_at = out;
    return p;
}
#endif

}  // namespace

utf8_to_code_page::utf8_to_code_page(run_table& runs, bool utf8_input, vector_level level)
    : runs_(&runs), usable_(utf8_input && level == vector_level::avx2 && writes_ascii_as_itself(runs)) {}

const utf8_to_code_page::pair_table& utf8_to_code_page::table_of(unsigned char lead) {
    const unsigned pair = char_index::row_of(lead) >> 1;
    pair_table& table = pairs_[pair];
    if (pairs_made_ >> pair & 1) return table;
    for (unsigned in_pair = 0; in_pair < 2; ++in_pair) {
        const unsigned char row_lead = static_cast<unsigned char>((lead & 0xFEu) | in_pair);
        runs_->make_encoded_row(&row_lead);
        const run_table::encoded_char* const row =
            runs_->encoded() + char_index::row_start(char_index::row_of(row_lead));
        for (unsigned second = 0; second < 64; ++second) {
            const run_table::encoded_char& encoded = row[second];
            table[in_pair << 6 | second] = encoded.size == 1 ? static_cast<std::uint8_t>(encoded.bytes[0]) : 0;
        }
    }
    pairs_made_ = static_cast<std::uint16_t>(pairs_made_ | 1u << pair);
    return table;
}

const unsigned char* utf8_to_code_page::convert(const unsigned char* p, const unsigned char* limit,
                                                 const unsigned char* end, char*& out) {
#ifdef XLATSRC_X86_64_VECTORS
    if (!usable_) return p;
    // The pair of the first two-byte character in view, or of the last call.
    if (const unsigned char lead = first_lead(p, end); lead != 0) {
        if (lead >= 0xE0) return p;  // a longer character comes first
        last_lead_ = lead;
    }
    return utf8_to_code_page_avx2(p, limit, end, out, table_of(last_lead_), last_lead_);
#else
    (void)limit;
    (void)end;
    (void)out;
    return p;
#endif
}

}  // namespace xlatsrc
