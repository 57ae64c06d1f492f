// What each character that needs no full decoding adds to a word: its unit,
// whether it begins or goes on a word, and its translation for a word that
// has no word rule (the joined values of its character rules, or else its
// bytes in the output encoding). Covers the bytes that are characters by
// themselves and, for UTF-8 input, the two-byte characters; made once per
// run, so that a letter of a word costs one table lookup.
#pragma once

#include <cstdint>

#include "tables/rule_index.hpp"
#include "text/char_class.hpp"
#include "text/encoding.hpp"
#include "text/narrow.hpp"
#include "translate/char_index.hpp"
#include "translate/lazy_char_table.hpp"

namespace xlatsrc {

struct word_piece {
    enum flag : std::uint8_t {
        begins_word = 1,   // a letter, or the number sign
        goes_on_word = 2,  // a letter or digit
        long_value = 4,    // the translation is longer than inline_size: see the rule index
        settled = 8,       // a piece; without it (an entry of zeros), the byte begins a longer character, or none
        spelled_inline = 16,  // goes on a word, and its translation is in `bytes`
    };
    static constexpr std::size_t inline_size = 12;

    // For a piece that is not spelled inline: whether its character still
    // goes on the word (its value is long) or is not settled by the table,
    // so that the word goes on through the general path; else it ends the word.
    bool needs_general_step() const { return (flags & (settled | goes_on_word)) != settled; }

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

    // The piece of a byte; without flag `settled` where it is no character by itself.
    const word_piece& of_byte(unsigned char byte) const { return table_[byte]; }

    // The piece of the character at `p`, and its length in `bytes`: of a
    // byte that is a character by itself or, with `utf8_input` (for UTF-8
    // input only), of a two-byte character whose row of the table is made
    // (see of_utf8_pair); for any other, a piece without flag `settled`. The byte
    // after `p` is read: it must be readable.
    template <bool utf8_input>
    const word_piece& at(const unsigned char* p, std::size_t& bytes) const {
        return table_[char_index::of<utf8_input>(p, bytes)];
    }

    // The whole table, indexed as char_index says. Sixteen bytes can be read
    // from the `bytes` of any piece: each row is followed by unused pieces.
    const word_piece* table() const { return table_.data(); }
    static constexpr std::size_t readable_from_bytes = 16;

    // The piece of the two-byte character at `p`, for UTF-8 input where
    // is_utf8_pair(p); makes the row of 64 characters that share its first
    // byte when none of them has been met before.
    const word_piece& of_utf8_pair(const unsigned char* p) {
        table_.make_row(p[0], [this](char16_t unit) { return make_word_piece(unit, *rules_, *classes_, *encoder_); });
        std::size_t bytes = 0;
        return table_[char_index::of<true>(p, bytes)];
    }

private:
    const rule_index* rules_;
    const char_classes* classes_;
    const narrow_encoder* encoder_;
    // Until its row is made, a two-byte character is left to the paths that decode it.
    lazy_char_table<word_piece> table_;
};

}  // namespace xlatsrc
