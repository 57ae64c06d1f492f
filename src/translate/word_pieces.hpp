// What each character that needs no full decoding adds to a word: its unit,
// whether it begins or goes on a word, and its translation for a word that
// has no word rule (the joined values of its character rules, or else its
// bytes in the output encoding). Covers the bytes that are characters by
// themselves and, for UTF-8 input, the two-byte characters; made once per
// run, so that a letter of a word costs one table lookup.
#pragma once

#include <array>
#include <cstdint>

#include "tables/rule_index.hpp"
#include "text/char_class.hpp"
#include "text/encoding.hpp"
#include "text/narrow.hpp"
#include "translate/utf8_pair_rows.hpp"

namespace xlatsrc {

struct word_piece {
    enum flag : std::uint8_t {
        begins_word = 1,   // a letter, or the number sign
        goes_on_word = 2,  // a letter or digit
        long_value = 4,    // the translation is longer than inline_size: see the rule index
        longer = 8,        // no piece: the byte begins a longer character, or none
        spelled_inline = 16,  // goes on a word, and its translation is in `bytes`
    };
    static constexpr std::size_t inline_size = 12;

    char16_t unit;
    std::uint8_t flags;
    std::uint8_t size;  // of the translation in `bytes`
    char bytes[inline_size];
};

// The piece of any unit, worked out from the rules.
word_piece make_word_piece(char16_t unit, const rule_index& rules, const char_classes& classes,
                           const narrow_encoder& encoder);

class word_pieces {
public:
    word_pieces(const encoding& input, const rule_index& rules, const char_classes& classes,
                const narrow_encoder& encoder);

    // The piece of a byte; flag `longer` where it is no character by itself.
    const word_piece& of_byte(unsigned char byte) const { return single_[byte]; }

    // The piece of the two-byte character at `p`, for UTF-8 input where is_utf8_pair(p).
    const word_piece& of_utf8_pair(const unsigned char* p) { return utf8_pair_row(p[0])[p[1] & 0x3Fu]; }

    // The pieces of the two-byte UTF-8 characters that begin with `lead`,
    // indexed by the low six bits of their second byte; null where `lead`
    // begins none, and for any other input encoding.
    const word_piece* utf8_pair_row(unsigned char lead) { return utf8_ ? pairs_.row(lead) : nullptr; }

private:
    bool utf8_;
    std::array<word_piece, 256> single_;
    utf8_pair_rows<word_piece> pairs_;
};

}  // namespace xlatsrc
