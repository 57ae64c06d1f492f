// Characters that compilers show escaped in a quoted source line, as
// "<U+202E>": controls and bidirectional formatting, which would otherwise
// act on the terminal or reorder the line. The user's line is quoted with
// the same escapes, and the columns of markers move past them alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

// Whether a compiler may show `code_point` escaped rather than as it is.
bool is_escaped_in_quotes(char32_t code_point);

// The escapes of a quoted line, each between a column of the line as it is
// (raw) and one of the line as shown.
class quoted_escapes {
public:
    // The escapes that `shown`, a compiler's quoted line, holds.
    static quoted_escapes of_shown(std::string_view shown, const encoding& enc);

    // `raw`, a line of the user's, with the characters escaped that these
    // escapes stand for; `escapes` gets that line's escapes.
    std::string escaped(std::string_view raw, const encoding& enc, const narrow_encoder& encoder,
                        quoted_escapes& escapes) const;

    bool empty() const { return shifts_.empty(); }
    // The raw column of a shown one: an escape's first column and those
    // inside it are its character's start, the column after it its end.
    std::size_t raw_column(std::size_t shown) const;
    // How far into an escape a shown column is (0 outside them).
    std::size_t offset_inside(std::size_t shown) const;
    // The shown column of a raw one: a character's start is its escape's
    // start; its end (`range_end` for a character of no width) the column after.
    std::size_t shown_column(std::size_t raw, bool range_end) const;

private:
    struct shift {
        char32_t code_point;
        std::size_t raw, raw_width;
        std::size_t shown, shown_width;
    };
    std::vector<shift> shifts_;  // in the order of the line
};

}  // namespace xlatsrc
