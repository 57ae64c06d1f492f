// The generated table of display widths (tools/gen_display_widths.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace xlatsrc {

// Code points first..last take `columns` columns (0 or 2).
struct width_range {
    std::uint32_t first;
    std::uint32_t last;
    std::uint8_t columns;
};

extern const width_range display_width_ranges[];
extern const std::size_t display_width_range_count;

}  // namespace xlatsrc
