/*
 * Reads the "<U+XXXX>" escapes out of a line that a compiler quoted, writes the same escapes into
 * the user's own line, and converts columns between the two forms of a line. The steps share a
 * list of shifts in line order: of_shown fills one from the compiler's line, escaped takes its
 * code points and fills a second one for the user's line. raw_column and shown_column walk a list
 * from the left and rely on that order to stop early.
 */
#include "launcher/quoted_escapes.hpp"

#include <algorithm>
#include <cstdio>

#include "launcher/display_width.hpp"
#include "text/decoder.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// Pads to four digits, so U+0007 gives "<U+0007>". Even eight digits make 12 characters, which fit
// the buffer with the terminating null.
std::u16string escape_of(char32_t code_point) {
    char text[16];
    const int size = std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(code_point));
    return std::u16string(text, text + size);
}

// Lower-case digits give -1, so "<U+202e>" is not read as an escape.
int hex_value(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The code point of an escape "<U+XXXX>" (four to six digits) at points[i],
// and its length; 0 where there is none.
std::pair<char32_t, std::size_t> escape_at(const std::vector<char32_t>& points, std::size_t i) {
    if (i + 3 >= points.size() || points[i] != '<' || points[i + 1] != 'U' || points[i + 2] != '+') return {0, 0};
    char32_t value = 0;
    std::size_t end = i + 3;
    for (; end < points.size() && end - i - 3 < 6 && hex_value(points[end]) >= 0; ++end)
        value = value * 16 + static_cast<char32_t>(hex_value(points[end]));
    // The digit loop stops after six, so a seventh digit stands where '>' must be and
    // "<U+1234567>" is refused, as "<U+41>" is for having too few.
    if (end - i - 3 < 4 || end >= points.size() || points[end] != '>') return {0, 0};
    return {value, end + 1 - i};
}

}  // namespace

bool is_escaped_in_quotes(char32_t c) {
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

quoted_escapes quoted_escapes::of_shown(std::string_view shown, const encoding& enc) {
    quoted_escapes escapes;
    if (shown.find("<U+") == std::string_view::npos) return escapes;
    const std::vector<char32_t> points = code_points(decode_leniently(enc, shown));
    std::size_t column = 0, raw = 0;
    for (std::size_t i = 0; i < points.size();) {
        const auto [code_point, size] = escape_at(points, i);
        // Text such as "<U+0041>" has the form of an escape but names a character outside the set,
        // so it is the source's own text and is counted character by character.
        if (size > 0 && is_escaped_in_quotes(code_point)) {
            const std::size_t width = display_width(code_point);
            escapes.shifts_.push_back({code_point, raw, width, column, size});
            column += size;
            raw += width;
            i += size;
            continue;
        }
        const std::size_t width = display_width(points[i++]);
        column += width;
        raw += width;
    }
    return escapes;
}

std::string quoted_escapes::escaped(std::string_view raw, const encoding& enc, const narrow_encoder& encoder,
                                    quoted_escapes& escapes) const {
    escapes.shifts_.clear();
    // With nothing to escape the line comes back byte for byte, never decoded and encoded again.
    if (shifts_.empty()) return std::string(raw);
    // Only characters that occur as escapes in the compiler's line are escaped, at each place they
    // occur in `raw`; other controls are left as they are.
    const auto stands_for = [&](char32_t c) {
        return std::any_of(shifts_.begin(), shifts_.end(), [&](const shift& s) { return s.code_point == c; });
    };
    std::u16string out;
    std::size_t column = 0, shown = 0;
    for (const char32_t c : code_points(decode_leniently(enc, raw))) {
        const std::size_t width = display_width(c);
        if (stands_for(c)) {
            const std::u16string escape = escape_of(c);
            escapes.shifts_.push_back({c, column, width, shown, escape.size()});
            out += escape;
            shown += escape.size();
        } else {
            if (c >= 0x10000) {
                out += high_surrogate_of(c);
                out += low_surrogate_of(c);
            } else {
                out += static_cast<char16_t>(c);
            }
            shown += width;
        }
        column += width;
    }
    std::string bytes;
    encoder.append(out, bytes);
    return bytes;
}

// With one escape of 8 columns at column 4 for a character of width 0, shown columns 4 to 11 give
// raw 4, and shown 15 gives 15 - 8 = 7.
std::size_t quoted_escapes::raw_column(std::size_t shown) const {
    std::size_t past = 0;  // shown columns beyond raw ones, before `shown`
    for (const shift& s : shifts_) {
        if (shown < s.shown) break;
        if (shown < s.shown + s.shown_width) return s.raw;
        // Assigned rather than added up, because a shift's columns already include the
        // displacement of those before it.
        past = s.shown + s.shown_width - (s.raw + s.raw_width);
    }
    return shown - past;
}

std::size_t quoted_escapes::offset_inside(std::size_t shown) const {
    for (const shift& s : shifts_)
        if (shown >= s.shown && shown < s.shown + s.shown_width) return shown - s.shown;
    return 0;
}

std::size_t quoted_escapes::shown_column(std::size_t raw, bool range_end) const {
    std::size_t past = 0;
    for (const shift& s : shifts_) {
        // A character's start stops here, so that raw + past is its escape's first column. With
        // the escape above, raw 4 gives 4 as a start but 12 as a range's end. Neighbours of no
        // width share a raw column: a start stops before the first of them, an end passes them
        // all.
        if (raw < s.raw || (raw == s.raw && !(range_end && s.raw_width == 0))) break;
        if (raw < s.raw + s.raw_width) return s.shown + (range_end ? s.shown_width : 0);
        past = s.shown + s.shown_width - (s.raw + s.raw_width);
    }
    return raw + past;
}

}  // namespace xlatsrc
