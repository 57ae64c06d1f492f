// What the text before a quote or a number sign says about it, as a compiler
// reads the source: whether an apostrophe is a digit separator, a double
// quote opens a raw string literal, a number sign begins a line; and where a
// raw string literal ends. Both scanners, the plain one over units and the
// fast one over the input's bytes, ask the same functions: what they look at
// is ASCII, which every input encoding writes as its own byte, and no byte
// of a longer character is a blank, a line feed, a digit, a period or an
// apostrophe (a letter or underscore can be a trail byte, but its lead byte,
// 0x80 or more, then stands before it as a unit of 0x80 or more does).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "translate/scan_state.hpp"

namespace xlatsrc {

// How far back the context is read, in units: a number, or the blanks
// before a number sign, that began further back counts as none.
inline constexpr std::size_t context_reach = 256;

// Units before the start of the input read as a line feed.
inline constexpr unsigned context_before_input = u'\n';

constexpr bool is_ascii_digit(unsigned unit) { return unit >= u'0' && unit <= u'9'; }

constexpr bool is_ascii_word_unit(unsigned unit) {
    return is_ascii_digit(unit) || (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           unit == u'_';
}

// The units of `text` before `at`, the first of them at `text[-1]`; `readable`
// of them can be read.
template <class Unit>
class units_before {
public:
    units_before(const Unit* at, std::size_t readable) : at_(at), readable_(readable) {}
    unsigned operator[](std::size_t back) const {
        return back <= readable_ ? static_cast<unsigned>(at_[-static_cast<std::ptrdiff_t>(back)])
                                 : context_before_input;
    }

private:
    const Unit* at_;
    std::size_t readable_;
};

// Whether the apostrophe after `before` and before the unit `next` is a
// digit separator: it follows a preprocessing number (a run of letters,
// digits, underscores, periods and separators that begins with a digit, or
// a period and a digit, after a unit that is no part of a word) and a
// letter, digit or underscore follows it.
template <class Unit>
bool is_digit_separator(const units_before<Unit>& before, unsigned next) {
    if (!is_ascii_word_unit(next)) return false;
    std::size_t first = 0;  // how far back the run's first unit is
    for (std::size_t back = 1; back <= context_reach; ++back) {
        const unsigned unit = before[back];
        if (is_ascii_word_unit(unit) || unit == u'.' || unit == u'\'') {
            first = back;
            continue;
        }
        if (first == 0 || unit >= 0x80) return false;
        const unsigned start = before[first];
        return is_ascii_digit(start) || (start == u'.' && first > 1 && is_ascii_digit(before[first - 1]));
    }
    return false;
}

// Whether a double quote after `before` opens a raw string literal: the word
// before it is R, u8R, uR, UR or LR.
template <class Unit>
bool opens_raw_string(const units_before<Unit>& before) {
    if (before[1] != u'R') return false;
    const auto ends_word = [&](std::size_t back) { return before[back] < 0x80 && !is_ascii_word_unit(before[back]); };
    if (before[2] == u'8' && before[3] == u'u' && ends_word(4)) return true;
    if ((before[2] == u'u' || before[2] == u'U' || before[2] == u'L') && ends_word(3)) return true;
    return ends_word(2);
}

// The state after a quote in source text, `quote` (a double quote or an
// apostrophe), with `before` it and the unit `next` after it.
template <class Unit>
scan_state state_after_quote(unsigned quote, const units_before<Unit>& before, unsigned next) {
    if (quote == u'"') return opens_raw_string(before) ? scan_state::raw_delimiter : scan_state::in_string;
    return is_digit_separator(before, next) ? scan_state::in_code : scan_state::in_char;
}

// Whether a number sign after `before` is the first unit of its line that is
// no blank (a space or a tab).
template <class Unit>
bool begins_line(const units_before<Unit>& before) {
    for (std::size_t back = 1; back <= context_reach; ++back) {
        const unsigned unit = before[back];
        if (unit == u'\n') return true;
        if (unit != u' ' && unit != u'\t') return false;
    }
    return false;
}

// Whether a word, or its translation, is a directive whose line after it is
// prose, as a compiler reads it: `#error` or `#warning`.
template <class Char>
bool is_prose_directive(std::basic_string_view<Char> word) {
    static constexpr Char error[] = {'#', 'e', 'r', 'r', 'o', 'r'};
    static constexpr Char warning[] = {'#', 'w', 'a', 'r', 'n', 'i', 'n', 'g'};
    return word == std::basic_string_view<Char>(error, 6) || word == std::basic_string_view<Char>(warning, 8);
}
inline bool is_prose_directive(const std::string& word) { return is_prose_directive(std::string_view(word)); }
inline bool is_prose_directive(const std::u16string& word) { return is_prose_directive(std::u16string_view(word)); }

constexpr bool is_blank(unsigned unit) { return unit == u' ' || unit == u'\t'; }

// A raw string literal from its opening quote on: the delimiter, then the
// contents up to the first right parenthesis followed by the delimiter and
// a double quote, whatever they hold. A delimiter that is not one (too long,
// or holding a unit that no delimiter holds) makes the literal an ordinary
// string literal from that unit on, which a compiler rejects anyway.
class raw_string_end {
public:
    static constexpr std::size_t max_delimiter = 16;

    void open() {
        size_ = 0;
        matched_ = no_match;
    }

    // The state after `unit` in `state`, raw_delimiter or in_raw_string.
    scan_state step(scan_state state, char16_t unit) {
        if (state == scan_state::raw_delimiter) {
            if (unit == u'(') return scan_state::in_raw_string;
            if (!goes_on_delimiter(unit) || size_ == max_delimiter) return next_state(scan_state::in_string, unit);
            delimiter_[size_++] = unit;
            return state;
        }
        if (matched_ != no_match) {
            if (matched_ == size_) {
                if (unit == u'"') return scan_state::in_code;
                matched_ = no_match;
            } else if (unit == delimiter_[matched_]) {
                ++matched_;
                return state;
            } else {
                matched_ = no_match;
            }
        }
        if (unit == u')') matched_ = 0;
        return state;
    }

private:
    static constexpr std::size_t no_match = max_delimiter + 1;

    static constexpr bool goes_on_delimiter(char16_t unit) {
        return unit > u' ' && unit < 0x7F && unit != u'(' && unit != u')' && unit != u'\\';
    }

    char16_t delimiter_[max_delimiter] = {};
    std::size_t size_ = 0;
    std::size_t matched_ = no_match;  // units of the delimiter after a right parenthesis, or no_match
};

}  // namespace xlatsrc
