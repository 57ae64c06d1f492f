/*
 * Brings text to canonical composed form, or strips its combining marks. Both start by decomposing
 * every code point; to_nfc then sorts the marks and recomposes, while without_marks drops the
 * marks and stops there. Lookups are binary searches, so the tables must stay sorted by the keys
 * compared here. Hangul syllables are computed and need no table entries.
 */
#include "text/normalization.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/normalization_tables.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

// Hangul syllables: leading consonant, vowel and optional trailing consonant
// combine by arithmetic.
constexpr char32_t hangul_first = 0xAC00, leading_first = 0x1100, vowel_first = 0x1161,
                   trailing_first = 0x11A7;
// The 28 trailing values include "none" as value 0, which is why trailing_first lies one before
// the first real trailing consonant.
constexpr char32_t leading_count = 19, vowel_count = 21, trailing_count = 28;
constexpr char32_t hangul_count = leading_count * vowel_count * trailing_count;

std::uint8_t combining_class(char32_t c) {
    const auto ranges = combining_class_ranges();
    // Finds the first range that starts after `c`; the one before it is the only one that can hold
    // `c`, provided the ranges are sorted and do not overlap. A character in a gap gets class 0.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                                     [](char32_t v, const combining_class_range& r) { return v < r.first; });
    if (it == ranges.begin()) return 0;
    const auto& range = *(it - 1);
    return c <= range.last ? range.value : 0;
}

// Appends the full canonical decomposition of `c`.
void decompose(char32_t c, std::vector<char32_t>& out) {
    if (c >= hangul_first && c < hangul_first + hangul_count) {
        // U+D55C has index 10588: 10588 / 588 = 18 gives U+1112, the remainder 4 / 28 = 0 gives
        // U+1161, and 10588 % 28 = 4 gives U+11AB.
        const char32_t index = c - hangul_first;
        out.push_back(leading_first + index / (vowel_count * trailing_count));
        out.push_back(vowel_first + index % (vowel_count * trailing_count) / trailing_count);
        if (index % trailing_count) out.push_back(trailing_first + index % trailing_count);
        return;
    }
    const auto table = canonical_decompositions();
    const auto it = std::lower_bound(table.begin(), table.end(), c,
                                     [](const canonical_decomposition& d, char32_t v) { return d.code_point < v; });
    if (it == table.end() || it->code_point != c) {
        out.push_back(c);
        return;
    }
    // The parts may have decompositions of their own, hence the recursion. A zero `second` means
    // that the character maps to a single other one.
    decompose(it->first, out);
    if (it->second) decompose(it->second, out);
}

// The character that `first` and `second` compose into, or 0.
char32_t compose_pair(char32_t first, char32_t second) {
    if (first >= leading_first && first < leading_first + leading_count && second >= vowel_first &&
        second < vowel_first + vowel_count)
        return hangul_first + ((first - leading_first) * vowel_count + (second - vowel_first)) * trailing_count;
    // Only a syllable without a trailing consonant can take one, which the remainder 0 tests.
    // U+D558 and U+11AB give U+D55C. trailing_first itself is excluded, as it stands for no
    // consonant.
    if (first >= hangul_first && first < hangul_first + hangul_count &&
        (first - hangul_first) % trailing_count == 0 && second > trailing_first &&
        second < trailing_first + trailing_count)
        return first + (second - trailing_first);
    const auto table = canonical_compositions();
    const auto it = std::lower_bound(table.begin(), table.end(), std::pair{first, second},
                                     [](const canonical_composition& c, const std::pair<char32_t, char32_t>& v) {
                                         // Must match the table's own order, by first character
                                         // and then by second, or the search misses entries.
                                         return c.first != v.first ? c.first < v.first : c.second < v.second;
                                     });
    return it != table.end() && it->first == first && it->second == second ? it->composed : 0;
}

// Sorts each run of non-starters by combining class, keeping the order of equal classes.
void reorder(std::vector<char32_t>& points) {
    for (std::size_t i = 0; i < points.size();) {
        if (combining_class(points[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < points.size() && combining_class(points[end]) != 0) ++end;
        // The sort must be stable: marks of the same class interact, so swapping them would change
        // the text.
        std::stable_sort(points.begin() + static_cast<std::ptrdiff_t>(i),
                         points.begin() + static_cast<std::ptrdiff_t>(end),
                         [](char32_t a, char32_t b) { return combining_class(a) < combining_class(b); });
        i = end;
    }
}

// Composes each character with the last starter before it where nothing
// between them blocks it (the canonical composition algorithm).
void compose(std::vector<char32_t>& points) {
    if (points.empty()) return;
    std::size_t out = 0, starter = 0;
    // Text that opens with a mark has nothing to compose onto until the first starter comes.
    bool have_starter = combining_class(points[0]) == 0;
    int last_class = have_starter ? 0 : 256;
    points[out++] = points[0];
    for (std::size_t i = 1; i < points.size(); ++i) {
        const char32_t c = points[i];
        const int c_class = combining_class(c);
        // A character directly after the starter is never blocked, which lets two starters
        // compose, as Hangul needs. Otherwise the last character kept between them must have a
        // lower class: after a kept mark of class 220 one of 230 may still compose, after one of
        // 230 it may not.
        const bool blocked = out - 1 != starter && (last_class == 0 || last_class >= c_class);
        if (have_starter && !blocked) {
            if (const char32_t composed = compose_pair(points[starter], c)) {
                // The absorbed character is not kept and last_class stays as it was, so it cannot
                // block the marks after it.
                points[starter] = composed;
                continue;
            }
        }
        if (c_class == 0) {
            starter = out;
            have_starter = true;
        }
        last_class = c_class;
        points[out++] = c;
    }
    // Composition works in place; `out` never passes `i`, so no unread character is overwritten.
    points.resize(out);
}

// `points` as UTF-16.
std::u16string units_of(const std::vector<char32_t>& points, std::size_t size_hint) {
    std::u16string result;
    result.reserve(size_hint);
    for (const char32_t c : points) {
        if (c > 0xFFFF) {
            result.push_back(high_surrogate_of(c));
            result.push_back(low_surrogate_of(c));
        } else {
            result.push_back(static_cast<char16_t>(c));
        }
    }
    return result;
}

}  // namespace

std::u16string to_nfc(std::u16string_view text) {
    std::vector<char32_t> points;
    for (const char32_t c : code_points(text)) decompose(c, points);
    // Must come before compose, whose blocking test relies on marks being in class order.
    reorder(points);
    compose(points);
    return units_of(points, text.size());
}

std::u16string without_marks(std::u16string_view text) {
    std::vector<char32_t> points;
    for (const char32_t c : code_points(text)) decompose(c, points);
    // Decomposing first lets U+00E9 lose its accent and leave "e". Marks of class 0 stay, and
    // Hangul syllables remain split into their parts, since nothing is recomposed.
    std::erase_if(points, [](char32_t c) { return combining_class(c) != 0; });
    return units_of(points, text.size());
}

std::uint8_t canonical_combining_class(char32_t c) { return combining_class(c); }

bool is_nfc(std::u16string_view text) {
    // ASCII is always in NFC, and so is most text of a definition file.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; })) return true;
    // Any other text is normalized in full and compared, so this costs as much as to_nfc.
    return to_nfc(text) == text;
}

}  // namespace xlatsrc
