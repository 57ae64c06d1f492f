// Columns of a translated line mapped back to the user's line. Translation
// keeps lines; on a line, each word may change its length, and everything
// between words is the same characters, re-encoded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "launcher/columns.hpp"
#include "launcher/definition.hpp"
#include "launcher/mirror_tree.hpp"

namespace xlatsrc {

class line_map {
public:
    // The map of `line` (from 1) of `file`, whose columns count by `rules`.
    line_map(const translated_file& file, std::size_t line, const definition& definition,
             const column_rules& rules);

    // Whether the file has that line.
    bool valid() const { return !stops_.empty(); }

    // The user's column (from 0) for the translation's `column`. Inside a
    // word, the start of a position maps to the start of the user's word and
    // the end of a range to its end; past the line, columns go on one for one.
    std::size_t user_column(std::size_t column, bool range_end = false) const;

    // The column after the end of the user's line, and after the translation's.
    std::size_t user_end() const { return stops_.empty() ? 0 : stops_.back().user; }
    std::size_t translated_end() const { return stops_.empty() ? 0 : stops_.back().translated; }

    // The unit of the user's line (from its start) at the translation's
    // `column`; inside a word as user_column has it, and past the line its end.
    std::size_t user_unit(std::size_t column, bool range_end = false) const;

    // The other way: the translation's column at `unit` of the user's line,
    // past the line one for one.
    std::size_t translated_column(std::size_t unit, bool range_end = false) const;

    // The user's line as compilers quote it (tabs expanded), in the user's encoding.
    const std::string& quoted_user_line() const { return quoted_user_line_; }

private:
    struct stop {
        std::size_t translated;  // column of the translation
        std::size_t user;        // column of the user's line
        std::size_t unit;        // unit of the user's line
    };
    // Within the line: `to` of the last stop at or before `value` on the
    // axis `from`, or of the stop after it for the end of a range.
    std::size_t between_stops(std::size_t value, std::size_t stop::*from, std::size_t stop::*to,
                              bool range_end) const;

    std::vector<stop> stops_;  // at each boundary of a word or character, in order
    std::string quoted_user_line_;
};

}  // namespace xlatsrc
