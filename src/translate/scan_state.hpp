// The states of the source scanner.
#pragma once

#include <cstdint>

namespace xlatsrc {

enum class scan_state : std::uint8_t {
    in_code,             // source text outside comments, literals and words
    after_slash,         // a slash in source text, which may open a comment
    in_block_comment,
    block_comment_star,  // in a block comment, directly after an asterisk
    in_line_comment,
    in_string,
    string_escape,       // in a string literal, directly after a backslash
    in_char,
    char_escape,         // in a character literal, directly after a backslash
    in_word,             // collecting a word
};

}  // namespace xlatsrc
