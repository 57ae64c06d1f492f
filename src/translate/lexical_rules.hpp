// The lexical rules of source text, each stated once, as a compiler reads
// them: what begins and goes on a word, what a number sign begins, where a
// line ends and where a backslash splices it, where comments and literals
// end, what a preprocessing number is. The fast scanner and the plain
// translation both ask these; the definition checker asks the word rules.
// What they look at is ASCII except where a function takes the classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/char_class.hpp"
#include "translate/scan_state.hpp"
#include "translate/source_context.hpp"

namespace xlatsrc {

// Words.

// A word begins with a letter or the number sign and goes on with letters
// and digits (combining marks and zero-width joiners count as digits, see
// char_class.hpp). A digit of a script other than 0-9 begins a word too, a
// number, so that it is written as 0-9 (unmatched_word.hpp). A unit of a
// surrogate pair is neither, so a character beyond U+FFFF ends a word.
inline bool begins_word(char16_t unit, const char_classes& classes) {
    return unit == u'#' || classes.is_letter(unit) || char_classes::is_other_digit(unit);
}

inline bool goes_on_word(char16_t unit, const char_classes& classes) { return classes.is_letter_or_digit(unit); }

// Whether a number sign goes on with the letters after it as one word
// (`#include`): only where it begins its line. Elsewhere it is a word by
// itself, as before a macro parameter (`#x`) or in pasting (`a##x`).
constexpr bool number_sign_joins_word(bool number_sign_begins_line) { return number_sign_begins_line; }

// The word of a directive, after a number sign that begins its line and
// blanks, begins with a letter.
inline bool begins_directive_word(char16_t unit, const char_classes& classes) {
    return unit != u'#' && classes.is_letter(unit);
}

// Lines.

// A line ends at a line feed, a carriage return and line feed, or a lone
// carriage return.
constexpr bool is_line_end(unsigned unit) { return unit == u'\n' || unit == u'\r'; }

constexpr bool is_blank(unsigned unit) { return unit == u' ' || unit == u'\t'; }

// Whether the units read so far on a line are all blanks (spaces or tabs),
// read forwards one unit at a time: a number sign begins its line where
// they are. The start of the input is the start of a line.
class line_start_reader {
public:
    constexpr void step(unsigned unit) { blanks_only_ = is_line_end(unit) || (blanks_only_ && is_blank(unit)); }
    constexpr bool blanks_only() const { return blanks_only_; }

private:
    bool blanks_only_ = true;
};

// The same as it stands after the units `before` a place, for a scanner
// that does not read every unit: read back to the last unit that is no
// blank; where the units that can be read run out first, `at_reach`, the
// reader's answer before the first of them.
template <class Unit>
bool begins_line(const units_before<Unit>& before, bool at_reach) {
    for (std::size_t back = 1; back <= before.readable(); ++back) {
        const unsigned unit = before[back];
        if (is_line_end(unit)) return true;
        if (!is_blank(unit)) return false;
    }
    return at_reach;
}

// Whether the blanks after a word are those between a line-starting number
// sign and its directive's word: the word is the number sign alone.
constexpr bool opens_directive_blanks(std::size_t word_size, bool number_sign_begins_line, unsigned next) {
    return word_size == 1 && number_sign_begins_line && is_blank(next);
}

// Whether a word, or its translation, is a directive whose line after it is
// prose: `#error` or `#warning`.
template <class Char>
bool is_prose_directive(std::basic_string_view<Char> word) {
    static constexpr Char error[] = {'#', 'e', 'r', 'r', 'o', 'r'};
    static constexpr Char warning[] = {'#', 'w', 'a', 'r', 'n', 'i', 'n', 'g'};
    return word == std::basic_string_view<Char>(error, 6) || word == std::basic_string_view<Char>(warning, 8);
}
inline bool is_prose_directive(const std::string& word) { return is_prose_directive(std::string_view(word)); }
inline bool is_prose_directive(const std::u16string& word) { return is_prose_directive(std::u16string_view(word)); }

// Comments and literals: the transition table.

// The state after `unit` is written in `state`, for every unit that begins
// no word. After a slash, a unit other than an asterisk or a slash leads
// back to source text, where it is handled again. A quote in source text
// opens a literal here; where it is a digit separator or opens a raw string
// literal, state_after_quote tells. A literal and a line comment end at a
// line end; a backslash before a line end splices the line, and before a
// carriage return waits for a line feed that completes it, which is then
// part of the splice. The raw string states and directive_blanks need more
// than the unit: raw_string_end and the scanners take them.
constexpr scan_state next_state(scan_state state, char16_t unit) {
    using enum scan_state;
    switch (state) {
    case in_code:
        return unit == u'"' ? in_string : unit == u'\'' ? in_char : unit == u'/' ? after_slash : in_code;
    case after_slash:
        return unit == u'*' ? in_block_comment : unit == u'/' ? in_line_comment : in_code;
    case in_block_comment:
        return unit == u'*' ? block_comment_star : in_block_comment;
    case block_comment_star:
        return unit == u'/' ? in_code : unit == u'*' ? block_comment_star : in_block_comment;
    case in_line_comment:
        return is_line_end(unit) ? in_code : unit == u'\\' ? line_comment_backslash : in_line_comment;
    case line_comment_backslash:
        return unit == u'\\' ? line_comment_backslash : unit == u'\r' ? line_comment_backslash_cr : in_line_comment;
    case line_comment_backslash_cr:
        return unit == u'\n' ? in_line_comment : next_state(in_line_comment, unit);
    case in_string:
        return unit == u'"' || is_line_end(unit) ? in_code : unit == u'\\' ? string_escape : in_string;
    case string_escape:
        return unit == u'\r' ? string_escape_cr : in_string;
    case string_escape_cr:
        return unit == u'\n' ? in_string : next_state(in_string, unit);
    case in_char:
        return unit == u'\'' || is_line_end(unit) ? in_code : unit == u'\\' ? char_escape : in_char;
    case char_escape:
        return unit == u'\r' ? char_escape_cr : in_char;
    case char_escape_cr:
        return unit == u'\n' ? in_char : next_state(in_char, unit);
    case raw_delimiter:
    case in_raw_string:
    case directive_blanks:
    case in_word:
        break;
    }
    return state;
}

// Numbers.

// Whether the state of number_reader after `unit` can depend on the units
// before it; after any other unit, it does not.
constexpr bool may_be_in_number(unsigned unit) {
    return is_ascii_word_unit(unit) || unit == u'.' || unit == u'\'' || unit == u'+' || unit == u'-';
}

// Preprocessing numbers read forwards through source text, one unit at a
// time: a number begins with a digit, or a period and a digit, that is no
// part of a word, and goes on with letters, digits, underscores, periods,
// digit separators and the sign of an exponent (e+, E-, p+, P-). A unit of
// 0x80 or more is taken as a letter of a word, and ends a number.
class number_reader {
public:
    // The reader after the next unit of source text; an apostrophe only
    // where it is a digit separator.
    constexpr void step(unsigned unit) {
        if (state_ == in_number || state_ == after_exponent) {
            if (state_ == after_exponent && (unit == u'+' || unit == u'-')) {
                state_ = in_number;
                return;
            }
            if (is_ascii_word_unit(unit) || unit == u'.' || unit == u'\'') {
                state_ = unit == u'e' || unit == u'E' || unit == u'p' || unit == u'P' ? after_exponent : in_number;
                return;
            }
        } else if (state_ == after_period && is_ascii_digit(unit)) {
            state_ = in_number;
            return;
        }
        if (is_ascii_digit(unit))
            state_ = state_ == in_word ? in_word : in_number;
        else if (unit == u'.')
            state_ = after_period;
        else
            state_ = is_ascii_word_unit(unit) || unit >= 0x80 ? in_word : after_other;
    }

    // A comment or literal begins: the source text after it begins afresh.
    constexpr void reset() { state_ = after_other; }

    // Whether an apostrophe here, with the unit `next` after it, is a digit
    // separator: it is in a number, and a letter, digit or underscore follows.
    constexpr bool separator_before(unsigned next) const {
        return (state_ == in_number || state_ == after_exponent) && is_ascii_word_unit(next);
    }

    // Whether the reader is in a number: a digit separator may come next.
    constexpr bool in_a_number() const { return state_ == in_number || state_ == after_exponent; }

    // The reader after a digit separator.
    static constexpr number_reader after_separator() { return number_reader(in_number); }

    constexpr number_reader() = default;

private:
    enum state : std::uint8_t { after_other, after_period, in_word, in_number, after_exponent };
    constexpr explicit number_reader(state s) : state_(s) {}
    state state_ = after_other;
};

// The reader as it stands after the units `before` a place in source text
// (a units_before, or a view with its operator[] and readable()), for a
// scanner that does not read every unit: read forwards from the last unit
// before it whose reader state depends on nothing before it (see
// may_be_in_number), or from an apostrophe, after which a number goes on
// where `was_separator(back)` says the apostrophe `back` units back was a
// separator and else a literal ended; where the units that can be read run
// out first, from `at_reach`, the reader before the first of them.
template <class Units, class Was_separator>
number_reader number_before(const Units& before, Was_separator was_separator, number_reader at_reach) {
    std::size_t back = 1;
    number_reader reader = at_reach;
    for (;; ++back) {
        if (back > before.readable()) break;
        const unsigned unit = before[back];
        if (unit == u'\'') {
            reader = was_separator(back) ? number_reader::after_separator() : number_reader();
            break;
        }
        if (!may_be_in_number(unit)) {
            reader.step(unit);
            break;
        }
    }
    while (--back > 0) reader.step(before[back]);
    return reader;
}

// Whether an apostrophe between the units `previous` and `next`, with
// `numbers` the number reader before it, separates digits where one of them
// is of another script (۱'۰۰۰, 1'۰۰۰): such a number is written in 0-9, so
// it is a separator as it would be there. The reader takes those digits for
// letters, so the digit before it tells, whatever word it ends.
inline bool separates_other_digits(const number_reader& numbers, char16_t previous, char16_t next) {
    if (char_classes::is_other_digit(previous)) return is_ascii_word_unit(next) || char_classes::is_other_digit(next);
    return numbers.in_a_number() && char_classes::is_other_digit(next);
}

// The state after a quote in source text, `quote` (a double quote or an
// apostrophe), with `before` it, `numbers` the number reader there, and the
// unit `next` after it; `beside_other_digits` as separates_other_digits
// tells for an apostrophe.
template <class Unit>
scan_state state_after_quote(unsigned quote, const units_before<Unit>& before, const number_reader& numbers,
                             unsigned next, bool beside_other_digits) {
    if (quote == u'"') return opens_raw_string(before) ? scan_state::raw_delimiter : scan_state::in_string;
    return numbers.separator_before(next) || beside_other_digits ? scan_state::in_code : scan_state::in_char;
}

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

// The end of a word that begins with a number sign, or of a directive's word
// (`directive`: the word after a number sign that begins its line, and
// blanks): its translation appended to `out`, each word through
// translate(word, out), which tells whether a word rule named it. A
// directive's word is looked up with the number sign first, and written
// without it where its value begins with one; a word that begins with a
// number sign and has no word rule of its own is the number sign and the
// word after it. Returns the state after the word, with `next` the unit
// after it: after `#error` or `#warning`, or a word translated to one, the
// rest of the line is prose, taken as a line comment.
template <class Translate>
scan_state end_number_sign_word(std::u16string_view word, bool directive, bool number_sign_begins_line,
                                unsigned next, Translate&& translate, std::string& out) {
    std::string value;
    bool written = false;
    std::u16string directive_key;
    if (directive) {
        directive_key.assign(1, u'#').append(word);
        if (translate(directive_key, value) && value.starts_with('#')) {
            out.append(value, 1);
            written = true;
        }
    }
    if (!written) {
        value.clear();
        const bool whole = directive || word.size() == 1;
        if (!whole && !translate(word, value)) {
            value.clear();
            translate(word.substr(0, 1), value);
            translate(word.substr(1), value);
        } else if (whole) {
            translate(word, value);
        }
        out += value;
    }
    const bool prose =
        is_prose_directive(value) || is_prose_directive(directive ? std::u16string_view(directive_key) : word);
    if (prose) return scan_state::in_line_comment;
    if (opens_directive_blanks(word.size(), number_sign_begins_line, next)) return scan_state::directive_blanks;
    return scan_state::in_code;
}

}  // namespace xlatsrc
