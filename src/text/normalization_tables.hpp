// The generated tables behind canonical normalisation (NFC), over all code
// points; Hangul syllables are arithmetic and not in them.
#pragma once

#include <cstdint>
#include <span>

namespace xlatsrc {

// Code points first..last, all of canonical combining class `value`.
struct combining_class_range {
    char32_t first;
    char32_t last;
    std::uint8_t value;
};

// A character and the one or two characters it decomposes into canonically
// (`second` 0 for a singleton); the parts may decompose further.
struct canonical_decomposition {
    char32_t code_point;
    char32_t first;
    char32_t second;
};

// Two characters that compose into one.
struct canonical_composition {
    char32_t first;
    char32_t second;
    char32_t composed;
};

// Every range of a non-zero class, sorted.
std::span<const combining_class_range> combining_class_ranges();
// Every canonical decomposition, sorted by code point.
std::span<const canonical_decomposition> canonical_decompositions();
// Every pair that composes, sorted by first, then second.
std::span<const canonical_composition> canonical_compositions();

}  // namespace xlatsrc
