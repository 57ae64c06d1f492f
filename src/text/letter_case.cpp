/*
 * Finds a code point's case by binary search; gaps between ranges have none.
 */
#include "text/letter_case.hpp"

#include <algorithm>

namespace xlatsrc {

letter_case case_of(char32_t code_point) {
    const auto ranges = letter_case_ranges();
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), code_point,
                                     [](char32_t c, const letter_case_range& r) { return c < r.first; });
    // Only the range before the iterator can hold the code point.
    if (it == ranges.begin() || code_point > (it - 1)->last) return letter_case::none;
    return (it - 1)->value;
}

}  // namespace xlatsrc
