// How each character that needs no full decoding is spelled in a word: its
// unit, whether it begins or goes on a word, and its spelling for a word
// that has no word rule (the joined values of its character rules, or else
// its bytes in the output encoding). Covers the bytes that are characters by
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

struct char_spelling {
    enum flag : std::uint8_t {
        begins_word = 1,   // a letter, or the number sign
        goes_on_word = 2,  // a letter or digit
        long_value = 4,    // the translation is longer than inline_size: see the rule index
        in_table = 8,  // an entry; without it (all zeros), the byte begins a longer character, or none
        spelled_inline = 16,  // goes on a word, and its translation is in `bytes`
        // may change the word in its typed form (typed_form.hpp): never spelled
        // inline, so that its words end through the units, matched again there
        typed = 32,
    };
    static constexpr std::size_t inline_size = 12;

    // For an entry that is not spelled inline: whether its character still
    // goes on the word (its value is long) or is not in the table, so that
    // the word goes on through the slow path; else it ends the word.
    bool needs_slow_step() const { return (flags & (in_table | goes_on_word)) != in_table; }

    char16_t unit;
    std::uint8_t flags;
    std::uint8_t size;  // of the translation in `bytes`
    char bytes[inline_size];
};

// The spelling of any unit, worked out from the rules.
char_spelling make_char_spelling(char16_t unit, const rule_index& rules, const char_classes& classes,
                                 const narrow_encoder& encoder);

class spelling_table {
public:
    spelling_table(const encoding& input, const rule_index& rules, const char_classes& classes,
                   const narrow_encoder& encoder);

    // The entry of a byte; without flag `in_table` where it is no character by itself.
    const char_spelling& of_byte(unsigned char byte) const { return table_[byte]; }

    // The entry of the character at `p`, and its length in `bytes`: of a
    // byte that is a character by itself or, with `utf8_input` (for UTF-8
    // input only), of a two-byte character whose row of the table is made
    // (see of_utf8_pair); for any other, an entry without flag `in_table`. The byte
    // after `p` is read: it must be readable.
    template <bool utf8_input>
    const char_spelling& at(const unsigned char* p, std::size_t& bytes) const {
        return table_[char_index::of<utf8_input>(p, bytes)];
    }

    // The whole table, indexed as char_index says. Sixteen bytes can be read
    // from the `bytes` of any entry: each row is followed by unused entries.
    const char_spelling* table() const { return table_.data(); }
    static constexpr std::size_t readable_from_bytes = 16;

    // The entry of the two-byte character at `p`, for UTF-8 input where
    // is_utf8_pair(p); makes the row of 64 characters that share its first
    // byte when none of them has been met before.
    const char_spelling& of_utf8_pair(const unsigned char* p) {
        table_.make_row(p[0],
                        [this](char16_t unit) { return make_char_spelling(unit, *rules_, *classes_, *encoder_); });
        std::size_t bytes = 0;
        return table_[char_index::of<true>(p, bytes)];
    }

private:
    const rule_index* rules_;
    const char_classes* classes_;
    const narrow_encoder* encoder_;
    // Until its row is made, a two-byte character is left to the paths that decode it.
    lazy_char_table<char_spelling> table_;
};

}  // namespace xlatsrc
