// The word rules looked up by the bytes of a word in the input, for words of
// at most max_bytes bytes whose characters are single bytes or, in UTF-8,
// one or two bytes long: the words the scanner spells from its tables. Such
// a word is found from its bytes as they stand, without taking its units
// apart, with three multiplications and, expected, one or two probes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tables/rule_index.hpp"
#include "text/encoding.hpp"
#include "translate/byte_key.hpp"

namespace xlatsrc {

class byte_word_index {
public:
    static constexpr std::size_t max_bytes = byte_key::max_bytes;
    // Each value found can be read as this many bytes: the rest is padding.
    static constexpr std::size_t padded_value_size = 16;

    byte_word_index(const rule_index& rules, const encoding& input);

    // False where the input encoding reaches some unit of a key from more
    // than one byte: then a word's bytes do not tell its units.
    bool usable() const { return usable_; }

    // The value of the first word rule whose key is the word spelled by the
    // `size` bytes at `p` (1 to max_bytes), or a null view. Reads max_bytes
    // bytes from `p` on: all must be readable. A value is followed by
    // padding to at least padded_value_size bytes.
    std::string_view find(const unsigned char* p, std::size_t size) const {
        // One hash over the whole key serves the filter, which rules out
        // most words that have no rule, and then the slots.
        const byte_key word = keys_.of(p, size);
        const std::uint64_t hash = hash_of(word);
        const std::uint64_t bit = hash >> filter_shift_;
        if (!(filter_[bit >> 6] >> (bit & 63) & 1)) return {};
        return find_key(word, hash);
    }

    // The hash of a key, from every byte of it and its length: keys that
    // share all but one byte differ in about half its bits, so that no set
    // of keys, however alike, gathers in a few slots. Each pair of parts is
    // multiplied at full width and the two halves of the product folded,
    // which carries every bit of both into every bit of the result.
    static std::uint64_t hash_of(const byte_key& key) {
        const std::uint64_t front = fold(key.parts[0] ^ seeds[0], key.parts[1] ^ seeds[1]);
        const std::uint64_t back = fold(key.parts[2] ^ seeds[2], key.parts[3] ^ seeds[3]);
        return fold(front ^ key.size ^ seeds[4], back ^ seeds[5]);
    }

private:
    struct entry {
        byte_key word;
        std::uint32_t value_offset;  // in values_
        std::uint32_t value_size;
    };
    // Open addressing over the entries, by part of the hash; a slot is
    // small, so that the probes of many rules stay in the cache.
    struct slot {
        std::uint32_t tag;    // bits of the hash, never 0; 0: empty
        std::uint32_t entry;  // index into entries_
    };

    // Random constants, each with a zero low byte and a nonzero high one. A
    // part of a key holds its bytes, none of them zero, then zeros: on a
    // little-endian machine it never equals its constant, so the first
    // folds never take a zero factor, which would lose the other part.
    static constexpr std::uint64_t seeds[6] = {
        0xA0761D6478BD6400u, 0xE7037ED1A0B42800u, 0x8EBC6AF09C88C600u,
        0x589965CC75374C00u, 0x1D8E4E27C47D1200u, 0xEB44ACCAB455D100u};

    // The product of `a` and `b` at full width, its two halves folded by xor.
    static std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
        __extension__ using wide = unsigned __int128;
        const wide product = static_cast<wide>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    }

    // The filter takes the top bits of a key's hash; the slots take the low
    // bits once the high half is folded in.
    static std::uint64_t slot_of(std::uint64_t hash) { return hash ^ hash >> 32; }
    static std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 24) | 1; }

    std::string_view find_key(const byte_key& word, std::uint64_t hash) const;

    byte_key_maker keys_;
    bool usable_ = true;
    // A bit per value of the hash's top bits, at least 16 bits per key:
    // most words that have no rule stop there.
    std::vector<std::uint64_t> filter_;
    unsigned filter_shift_ = 48;
    std::vector<entry> entries_;
    std::string values_;  // every key's value, padded at the end
    std::vector<slot> slots_;
    std::size_t slot_mask_ = 0;
};

}  // namespace xlatsrc
