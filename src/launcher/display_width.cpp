/*
 * Looks a code point up by binary search in a table of ranges, and gives one column to whatever no
 * range covers.
 */
#include "launcher/display_width.hpp"

#include <algorithm>

#include "launcher/display_width_data.hpp"

namespace xlatsrc {

unsigned display_width(char32_t code_point) {
    if (code_point < 0x300) return 1;  // below the first combining mark
    const width_range* end = display_width_ranges + display_width_range_count;
    const width_range* range = std::upper_bound(
        display_width_ranges, end, code_point,
        [](char32_t point, const width_range& r) { return point < r.first; });
    if (range == display_width_ranges) return 1;
    // The search found the first range starting after the point, so only the one before can hold
    // it.
    --range;
    return code_point <= range->last ? range->columns : 1;
}

}  // namespace xlatsrc
