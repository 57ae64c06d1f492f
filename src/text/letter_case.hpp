// Letter case of a code point, from Unicode's general categories: capitals
// (Lu, Lt), small letters (Ll), and everything else, which includes the
// letters of scripts that have no case.
#pragma once

#include <span>

namespace xlatsrc {

enum class letter_case : unsigned char { none, upper, lower };

struct letter_case_range {
    char32_t first;
    char32_t last;
    letter_case value;
};

// The generated ranges of upper and lower case, sorted.
std::span<const letter_case_range> letter_case_ranges();

letter_case case_of(char32_t code_point);

}  // namespace xlatsrc
