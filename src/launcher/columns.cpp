/*
 * Walks UTF-16 text by character to count columns or to turn tabs into spaces. each_character
 * joins surrogate pairs, so both public functions measure whole characters.
 */
#include "launcher/columns.hpp"

#include <string>

#include "launcher/display_width.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// Each character of `units` with the count of its units (a surrogate pair is one).
template <class Visit>
void each_character(std::u16string_view units, Visit visit) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A surrogate without its partner, at the end of the text too, is visited alone as one
        // unit.
        if (is_high_surrogate(units[i]) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            visit(combine_surrogates(units[i], units[i + 1]), units.substr(i, 2));
            ++i;
        } else {
            visit(char32_t{units[i]}, units.substr(i, 1));
        }
    }
}

}  // namespace

std::size_t advance_columns(std::u16string_view units, std::size_t column, const column_rules& rules,
                            const narrow_encoder& encoder) {
    // Bytes take precedence over code_points where both are set.
    if (rules.bytes) {
        std::string bytes;
        encoder.append(units, bytes);
        return column + bytes.size();
    }
    each_character(units, [&](char32_t point, std::u16string_view) {
        if (rules.code_points) {
            ++column;
            return;
        }
        // With a stop of 8, a tab at column 3 adds 8 - 3 = 5, and one at column 8 adds a full 8.
        // The stop divides, so it must not be 0.
        column += point == U'\t' ? rules.tab_stop - column % rules.tab_stop : display_width(point);
    });
    return column;
}

std::u16string expand_tabs(std::u16string_view units, unsigned tab_stop) {
    std::u16string out;
    std::size_t column = 0;
    each_character(units, [&](char32_t point, std::u16string_view character) {
        if (point == U'\t') {
            const std::size_t spaces = tab_stop - column % tab_stop;
            out.append(spaces, u' ');
            column += spaces;
        } else {
            out += character;
            column += display_width(point);
        }
    });
    return out;
}

}  // namespace xlatsrc
