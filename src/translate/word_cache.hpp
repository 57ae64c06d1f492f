// The outputs of words met before, by their bytes in the input. Source text
// repeats its words, so the scanner keeps each word it spelled (or replaced
// by its word rule) with its output, and the next time the word is met
// copies that output whole instead of spelling it letter by letter. A word
// is kept in the slot its hash chooses, in place of whatever was there.
//
// Beside the slots, a table of two bytes per slot, small enough to stay in
// the first-level cache, holds eight bits of the hash of the slot's word and
// the size of its output. A word that is not kept (each word the first time
// it is met, or after another took its slot) is then told at once, without
// waiting for its slot to come from further out; a word that is kept passes
// the test, so that the test of its whole key is one that the processor
// guesses right and goes on past.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "translate/byte_key.hpp"
#include "translate/simd/vector_level.hpp"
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
        char output[output_copy_size];  // max_output bytes at most, then padding
    };
    static_assert(sizeof(entry) == 64);

    // The output of a word found, or a null `output`.
    struct hit {
        const char* output = nullptr;
        std::size_t size = 0;
    };

    // Every slot empty. The slots come from zeroed memory, so only those
    // that are used are ever touched.
    word_cache() : slots_(std::size_t{1} << slot_bits), tags_(std::size_t{1} << slot_bits) {}

    // The output of the word of `size` bytes at `p` (1 to byte_key::max_bytes),
    // if it is kept. Reads byte_key::max_bytes bytes from `p` on.
    hit find(const unsigned char* p, std::size_t size) const {
#ifdef XLATSRC_X86_64_VECTORS
        // The key in two vectors, compared with the slot's without taking it apart.
        const auto load = [](const void* bytes) { return _mm_loadu_si128(static_cast<const __m128i*>(bytes)); };
        const std::uint64_t* const mask = keys_.mask(size);
        const __m128i low = _mm_and_si128(load(p), load(mask));
        const __m128i high = _mm_and_si128(load(p + 16), load(mask + 2));
        const std::uint64_t hash = byte_key_maker::hash(static_cast<std::uint64_t>(_mm_cvtsi128_si64(low)), size);
        if (!may_hold(hash)) return {};
        const entry& slot = slots_[index_of(hash)];
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(low, load(slot.key_parts.data())),
                                           _mm_cmpeq_epi8(high, load(slot.key_parts.data() + 2)));
        return _mm_movemask_epi8(same) == 0xFFFF ? output_at(hash) : hit{};
#else
        const byte_key key = keys_.of(p, size);
        const std::uint64_t hash = byte_key_maker::hash(key.parts[0], size);
        if (!may_hold(hash)) return {};
        const entry& slot = slots_[index_of(hash)];
        return slot.key_parts == key.parts ? output_at(hash) : hit{};
#endif
    }

#ifdef XLATSRC_X86_64_VECTORS
    // As find, with the key in one AVX2 vector: to be inlined into a loop built for AVX2.
    __attribute__((target("avx2"))) hit find_avx2(const unsigned char* p, std::size_t size) const {
        const __m256i key = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys_.mask(size))));
        const auto first_part = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(key)));
        const std::uint64_t hash = byte_key_maker::hash(first_part, size);
        if (!may_hold(hash)) return {};
        const entry& slot = slots_[index_of(hash)];
        const __m256i same =
            _mm256_cmpeq_epi8(key, _mm256_load_si256(reinterpret_cast<const __m256i*>(slot.key_parts.data())));
        return _mm256_movemask_epi8(same) == -1 ? output_at(hash) : hit{};
    }
#endif

    // Keeps the word of `size` bytes (1 to byte_key::max_bytes) at `word`,
    // from which byte_key::max_bytes are read, with its output: `size` bytes
    // (1 to max_output) at `output`, from which max_output bytes are read.
    void add(const unsigned char* word, std::size_t size, const char* output, std::size_t output_size) {
        const byte_key key = keys_.of(word, size);
        const std::uint64_t hash = byte_key_maker::hash(key.parts[0], size);
        tags_[index_of(hash)] = static_cast<std::uint16_t>(tag_of(hash) | output_size << 8);
        entry& slot = slots_[index_of(hash)];
        slot.key_parts = key.parts;
        std::memcpy(slot.output, output, max_output);
    }

private:
    // The slot takes the hash's top bits, the tag the eight below them; a
    // tag is never 0, which is the tag entry of an empty slot.
    static std::size_t index_of(std::uint64_t hash) { return hash >> (64 - slot_bits); }
    static std::uint8_t tag_of(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> (56 - slot_bits)) | 1; }
    // A tag entry holds the tag in its low byte, the output's size in its high
    // byte. False where the tag entry of the slot of `hash` tells that it holds
    // another word, or none.
    bool may_hold(std::uint64_t hash) const { return (tags_[index_of(hash)] & 0xFF) == tag_of(hash); }
    // The output kept in the slot of `hash`.
    hit output_at(std::uint64_t hash) const {
        return {slots_[index_of(hash)].output, std::size_t{tags_[index_of(hash)]} >> 8};
    }

    const byte_key_maker keys_;
    zeroed_array<entry> slots_;
    zeroed_array<std::uint16_t> tags_;
};

}  // namespace xlatsrc
