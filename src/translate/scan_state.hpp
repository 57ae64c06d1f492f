// The states of the source scanner; lexical_rules.hpp has the transitions.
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
    line_comment_backslash_cr,  // in a line comment, after a backslash and a carriage return
    in_string,
    string_escape,       // in a string literal, directly after a backslash
    string_escape_cr,    // in a string literal, after a backslash and a carriage return
    in_char,
    char_escape,         // in a character literal, directly after a backslash
    char_escape_cr,      // in a character literal, after a backslash and a carriage return
    raw_delimiter,       // a raw string literal's delimiter, before its parenthesis
    in_raw_string,       // a raw string literal's contents (see raw_string_end)
    directive_blanks,    // the blanks between a number sign that begins a line and a word
    in_word,             // collecting a word
};

// The number of states, for tables indexed by state.
inline constexpr std::size_t scan_state_count = static_cast<std::size_t>(scan_state::in_word) + 1;

}  // namespace xlatsrc
