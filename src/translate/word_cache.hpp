// The outputs of words met before, by their bytes in the input. Source text
// repeats its words, so the scanner keeps each word it spelled (or replaced
// by its word rule) with its output, and the next time the word is met
// copies that output whole instead of spelling it letter by letter. A word
// is kept in the slot its hash chooses, in place of whatever was there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "translate/byte_key.hpp"
#include "translate/vector_support.hpp"
#include "text/zeroed_array.hpp"

namespace xlatsrc {

class word_cache {
public:
    static constexpr std::size_t max_output = 31;
    // An output is copied as this many bytes from `output` on: its own and the rest of the entry.
    static constexpr std::size_t output_copy_size = 32;
    static constexpr unsigned slot_bits = 12;

    // One cache line: the slots (256 KB) are more than the first-level
    // cache holds, so a word found costs one line from further out, not two.
    // A word's bytes are never zero, so its key's bytes, zero after its end,
    // tell its length too.
    struct alignas(64) entry {
        std::array<std::uint64_t, 4> key_parts;
        char output[max_output];
        std::uint8_t output_size;
    };
    static_assert(sizeof(entry) == 64 && offsetof(entry, output) + output_copy_size == sizeof(entry));

    // Every slot empty. The slots come from zeroed memory, so only those
    // that are used are ever touched.
    word_cache() : slots_(std::size_t{1} << slot_bits) {}

    // The entry of the word of `size` bytes at `p` (1 to byte_key::max_bytes:
    // an empty slot holds the key of size 0), or null. Reads
    // byte_key::max_bytes bytes from `p` on.
    const entry* find(const unsigned char* p, std::size_t size) const {
#ifdef XLATSRC_SSE2
        // The key in two vectors, compared with the slot's without taking it apart.
        const auto load = [](const void* bytes) { return _mm_loadu_si128(static_cast<const __m128i*>(bytes)); };
        const std::uint64_t* const mask = keys_.mask(size);
        const __m128i low = _mm_and_si128(load(p), load(mask));
        const __m128i high = _mm_and_si128(load(p + 16), load(mask + 2));
        const entry& slot = slots_[slot_of(static_cast<std::uint64_t>(_mm_cvtsi128_si64(low)), size)];
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(low, load(slot.key_parts.data())),
                                           _mm_cmpeq_epi8(high, load(slot.key_parts.data() + 2)));
        return _mm_movemask_epi8(same) == 0xFFFF ? &slot : nullptr;
#else
        const byte_key key = keys_.of(p, size);
        const entry& slot = slots_[slot_of(key.parts[0], size)];
        return slot.key_parts == key.parts ? &slot : nullptr;
#endif
    }

#ifdef XLATSRC_X86_VECTORS
    // As find, with the key in one AVX2 vector: to be inlined into a loop built for AVX2.
    __attribute__((target("avx2"))) const entry* find_avx2(const unsigned char* p, std::size_t size) const {
        const __m256i key = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys_.mask(size))));
        const auto first_part = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(key)));
        const entry& slot = slots_[slot_of(first_part, size)];
        const __m256i same =
            _mm256_cmpeq_epi8(key, _mm256_load_si256(reinterpret_cast<const __m256i*>(slot.key_parts.data())));
        return _mm256_movemask_epi8(same) == -1 ? &slot : nullptr;
    }
#endif

    // Keeps the word of `size` bytes (1 to byte_key::max_bytes) at `word`,
    // from which byte_key::max_bytes are read, with its output: `size` bytes
    // (1 to max_output) at `output`, from which max_output bytes are read.
    void add(const unsigned char* word, std::size_t size, const char* output, std::size_t output_size) {
        const byte_key key = keys_.of(word, size);
        entry& slot = slots_[slot_of(key.parts[0], size)];
        slot.key_parts = key.parts;
        std::memcpy(slot.output, output, max_output);
        slot.output_size = static_cast<std::uint8_t>(output_size);
    }

private:
    // From the key's first eight bytes and its size.
    static std::size_t slot_of(std::uint64_t first_part, std::size_t size) {
        return byte_key_maker::hash(first_part, size) >> (64 - slot_bits);
    }

    const byte_key_maker keys_;
    zeroed_array<entry> slots_;
};

}  // namespace xlatsrc
