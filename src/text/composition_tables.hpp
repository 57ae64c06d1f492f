// The generated table behind canonical composition.
#pragma once

#include <span>

namespace xlatsrc {

// A base character and a combining mark, and the character they compose into.
struct composition_pair {
    char16_t base;
    char16_t mark;
    char16_t composed;
};

// Every pair, sorted by base, then by mark.
std::span<const composition_pair> composition_pairs();

// No unit below this is the second character of a pair.
extern const char16_t first_composing_mark;

}  // namespace xlatsrc
