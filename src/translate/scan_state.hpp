// The states of the source scanner.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xlatsrc {

enum class scan_state : std::uint8_t {
    in_code,             // source text outside comments, literals and words
    after_slash,         // a slash in source text, which may open a comment
    in_block_comment,
    block_comment_star,  // in a block comment, directly after an asterisk
    in_line_comment,
    line_comment_backslash,  // in a line comment, directly after a backslash
    in_string,
    string_escape,       // in a string literal, directly after a backslash
    in_char,
    char_escape,         // in a character literal, directly after a backslash
    raw_delimiter,       // a raw string literal's delimiter, before its parenthesis
    in_raw_string,       // a raw string literal's contents (see raw_string_end)
    directive_blanks,    // the blanks between a number sign that begins a line and a word
    in_word,             // collecting a word
};

// The number of states, for tables indexed by state.
inline constexpr std::size_t scan_state_count = static_cast<std::size_t>(scan_state::in_word) + 1;

// The state after `unit` is written in `state`: the transition table for
// every unit that begins no word. After a slash, a unit other than an
// asterisk or a slash leads back to source text, where it is handled again.
// A quote in source text opens a literal here; where it is a digit
// separator or opens a raw string literal, state_after_quote
// (source_context.hpp) tells. A literal ends at a line end, as a compiler
// reads it (a backslash before the line end splices the line, also before
// a carriage return and line feed); a line comment goes on past a line end
// that a backslash continues. The raw string states and directive_blanks
// need more than the unit: raw_string_end and the scanners take them.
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
        return unit == u'\r' || unit == u'\n' ? in_code : unit == u'\\' ? line_comment_backslash : in_line_comment;
    case line_comment_backslash:
        return unit == u'\r' || unit == u'\\' ? line_comment_backslash : in_line_comment;
    case in_string:
        return unit == u'"' || unit == u'\n' ? in_code : unit == u'\\' ? string_escape : in_string;
    case string_escape:
        return unit == u'\r' ? string_escape : in_string;
    case in_char:
        return unit == u'\'' || unit == u'\n' ? in_code : unit == u'\\' ? char_escape : in_char;
    case char_escape:
        return unit == u'\r' ? char_escape : in_char;
    case raw_delimiter:
    case in_raw_string:
    case directive_blanks:
    case in_word:
        break;
    }
    return state;
}

}  // namespace xlatsrc
