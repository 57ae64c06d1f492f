/*
 * Works out what a character adds to a word and fills the single-byte part of the table when
 * word_pieces is constructed. make_word_piece combines the character classes with a translation,
 * from a character rule or else from the output encoder. The rules, classes and encoder are kept
 * by pointer for rows made later, so they must outlive the table.
 */
#include "translate/word_pieces.hpp"

#include <cstddef>
#include <cstring>

#include "text/decoder.hpp"

namespace xlatsrc {

word_piece make_word_piece(char16_t unit, const rule_index& rules, const char_classes& classes,
                           const narrow_encoder& encoder) {
    word_piece piece{};
    piece.unit = unit;
    piece.flags = word_piece::settled;
    if (unit == u'#' || classes.is_letter(unit)) piece.flags |= word_piece::begins_word;
    if (classes.is_letter_or_digit(unit)) piece.flags |= word_piece::goes_on_word;
    std::string_view value;
    if (!rules.find_char(unit, value)) {
        static_assert(narrow_encoder::max_bytes_per_unit <= word_piece::inline_size);
        piece.size = static_cast<std::uint8_t>(encoder.encode_unit(unit, piece.bytes) - piece.bytes);
    } else if (value.size() > word_piece::inline_size) {
        // The size stays 0 and the bytes stay zero, so the flag must be tested before either is
        // used.
        piece.flags |= word_piece::long_value;
    } else {
        std::memcpy(piece.bytes, value.data(), value.size());
        piece.size = static_cast<std::uint8_t>(value.size());
    }
    // A letter with a 12-byte value gets the flag; with 13 bytes long_value is set and it does
    // not.
    if ((piece.flags & (word_piece::goes_on_word | word_piece::long_value)) == word_piece::goes_on_word)
        piece.flags |= word_piece::spelled_inline;
    return piece;
}

word_pieces::word_pieces(const encoding& input, const rule_index& rules,
                         const char_classes& classes, const narrow_encoder& encoder)
    : rules_(&rules),
      classes_(&classes),
      encoder_(&encoder),
      table_() {
    // Rows are followed by unused pieces, and the single bytes by row C0.
    static_assert(offsetof(word_piece, bytes) + readable_from_bytes <= 2 * sizeof(word_piece));
    // Bytes start at offset 4, so a 16-byte read runs 4 bytes into the next piece; a stride above
    // 64 keeps that piece inside the table.
    static_assert(char_index::row_stride > 64);
    for (unsigned byte = 0; byte < char_index::single_count; ++byte) {
        const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
        if (unit != no_unit) table_[byte] = make_word_piece(unit, rules, classes, encoder);
    }
}

}  // namespace xlatsrc
