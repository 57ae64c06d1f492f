/*
 * Builds a table of matching positions for one line and answers column queries from it by binary
 * search. The constructor walks the user's line in pieces, a translated word or a single character
 * at a time, and records a stop after each. The queries handle an empty table and positions past
 * the line themselves, and leave the rest to between_stops.
 */
#include "launcher/line_map.hpp"

#include <algorithm>
#include <string_view>

#include "text/decoder.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

std::u16string_view line_of(std::u16string_view text, const std::vector<std::size_t>& starts, std::size_t line) {
    const std::size_t begin = starts[line - 1];
    std::size_t end = line < starts.size() ? starts[line] - 1 : text.size();
    return text.substr(begin, end - begin);
}

}  // namespace

line_map::line_map(const translated_file& file, std::size_t line, const definition& definition,
                   const column_rules& rules) {
    // Leaves stops_ empty, which is what valid() and the queries test for.
    if (line == 0 || line > file.input_lines.size() || line > file.output_lines.size()) return;
    const std::u16string_view input = file.trace.input;
    const std::size_t user_begin = file.input_lines[line - 1];
    const std::u16string_view user_line = line_of(input, file.input_lines, line);
    const std::size_t user_end = user_begin + user_line.size();

    const auto& words = file.trace.words;
    // The first word that starts in or after this line. The search needs the words in input order,
    // and so does the loop below, which only steps forward through them.
    auto word = std::lower_bound(words.begin(), words.end(), user_begin,
                                 [](const traced_word& w, std::size_t offset) { return w.input_offset < offset; });
    const narrow_encoder& user_encoder = definition.encoder_of(*file.enc);
    const narrow_encoder& output_encoder = definition.output_encoder();
    const encoding& output_encoding = definition.output_encoding();
    std::size_t user_column = 0, translated_column = 0;
    stops_.push_back({0, 0, 0});
    std::string piece_bytes;
    for (std::size_t unit = user_begin; unit < user_end;) {
        std::size_t units = 1;
        piece_bytes.clear();
        if (word != words.end() && word->input_offset == unit) {
            // A word is taken whole, so no stop falls inside it and between_stops has to choose
            // one of its ends.
            units = word->input_size;
            piece_bytes = std::string_view(file.output).substr(word->output_offset, word->output_size);
            ++word;
        } else {
            // Both halves of a surrogate pair are encoded together as one character; a half on its
            // own goes through append_unit.
            if (is_high_surrogate(input[unit]) && unit + 1 < user_end && is_low_surrogate(input[unit + 1])) units = 2;
            if (units == 2)
                output_encoder.append(input.substr(unit, 2), piece_bytes);
            else
                output_encoder.append_unit(input[unit], piece_bytes);
        }
        user_column = advance_columns(input.substr(unit, units), user_column, rules, user_encoder);
        // When columns are bytes, the size of the encoded piece is its width; otherwise the piece
        // is decoded again to count its columns.
        translated_column = rules.bytes ? translated_column + piece_bytes.size()
                                        : advance_columns(decode_leniently(output_encoding, piece_bytes),
                                                          translated_column, rules, output_encoder);
        unit += units;
        // If a line starts with a word three units and columns wide whose translation takes five
        // columns, {5, 3, 3} follows {0, 0, 0}.
        stops_.push_back({translated_column, user_column, unit - user_begin});
    }
    std::u16string_view shown = user_line;
    if (shown.ends_with(u'\r')) shown.remove_suffix(1);  // compilers quote a CR LF line without its CR
    std::string quoted;
    user_encoder.append(expand_tabs(shown, rules.tab_stop), quoted);
    quoted_user_line_ = std::move(quoted);
}

// The callers pass only values below the last stop's, so `after` is never the end, and the first
// stop is all zeros, so `before` always exists. Between {0, 0, 0} and {5, 3, 3}, translated column
// 2 gives user column 0, or 3 for the end of a range.
std::size_t line_map::between_stops(std::size_t value, std::size_t stop::*from, std::size_t stop::*to,
                                    bool range_end) const {
    // The first stop past the value; the one before it is at or before it.
    const auto after = std::upper_bound(stops_.begin(), stops_.end(), value,
                                        [&](std::size_t v, const stop& s) { return v < s.*from; });
    const auto before = after - 1;
    return (*before).*from == value || !range_end ? (*before).*to : (*after).*to;
}

std::size_t line_map::user_unit(std::size_t column, bool range_end) const {
    if (stops_.empty()) return 0;
    // Clamped, where the column queries below run on past the line.
    if (column >= stops_.back().translated) return stops_.back().unit;
    return between_stops(column, &stop::translated, &stop::unit, range_end);
}

std::size_t line_map::translated_column(std::size_t unit, bool range_end) const {
    if (stops_.empty()) return unit;
    const stop& last = stops_.back();
    // After a last stop of {5, 3, 3}, unit 4 gives column 6.
    if (unit >= last.unit) return last.translated + (unit - last.unit);
    return between_stops(unit, &stop::unit, &stop::translated, range_end);
}

std::size_t line_map::user_column(std::size_t column, bool range_end) const {
    if (stops_.empty()) return column;
    const stop& last = stops_.back();
    if (column >= last.translated) return last.user + (column - last.translated);
    return between_stops(column, &stop::translated, &stop::user, range_end);
}

}  // namespace xlatsrc
