// Columns as a compiler counts them on a source line: in bytes (Clang, and
// GCC when asked), in characters (SARIF) or in display columns (GCC's default: a tab to the next
// tab stop, a wide character two columns, a combining mark none).
#pragma once

#include <cstddef>
#include <string_view>

#include "text/narrow.hpp"

namespace xlatsrc {

struct column_rules {
    bool bytes = false;
    unsigned tab_stop = 8;
    bool code_points = false;  // one column a character, as SARIF counts
};

// The column (counted from 0) after `units`, which start at `column`;
// bytes are those of `encoder`'s encoding.
std::size_t advance_columns(std::u16string_view units, std::size_t column, const column_rules& rules,
                            const narrow_encoder& encoder);

// `units` with each tab expanded to spaces up to the next tab stop, as
// compilers quote a source line, counting from display column 0.
std::u16string expand_tabs(std::u16string_view units, unsigned tab_stop);

}  // namespace xlatsrc
