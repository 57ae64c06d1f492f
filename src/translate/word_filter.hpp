// Which words may have a word rule, told from a word's first and last units
// and its length in input bytes, known without collecting the word: most words
// have none, and then need neither their units nor a lookup. It answers for
// words whose characters are single bytes, or in UTF-8 one or two bytes
// long: the words the scanner spells from its tables.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/rule_index.hpp"
#include "text/encoding.hpp"

namespace xlatsrc {

class word_filter {
public:
    word_filter(const rule_index& rules, const encoding& input);

    // False only where no key begins with `first`, ends with `last` and is
    // `bytes` long in the input encoding.
    bool may_match(char16_t first, char16_t last, std::size_t bytes) const {
        const unsigned bit = index(first, last, bytes);
        return (bits_[bit >> 6] >> (bit & 63) & 1) != 0;
    }

private:
    static unsigned index(char16_t first, char16_t last, std::size_t bytes) {
        const unsigned mixed = (first * 0x9E3779B1u) ^ (last * 0x85EBCA77u) ^ (static_cast<unsigned>(bytes) * 0xC2B2AE3Du);
        return mixed >> 16;
    }

    std::vector<std::uint64_t> bits_;
};

}  // namespace xlatsrc
