// What the scanner knows of each byte of the input in runs of text, without
// decoding it: whether the byte is a character by itself, and if so whether
// that character goes on the run in each state and can be copied to the
// output as it stands, and what it is in the output encoding where it
// cannot. Built once per run, so that most bytes of comments, literals and
// source text cost one table lookup.
#pragma once

#include <array>
#include <cstdint>

#include "text/char_class.hpp"
#include "text/encoding.hpp"
#include "text/narrow.hpp"
#include "translate/char_index.hpp"
#include "translate/lazy_char_table.hpp"
#include "translate/scan_state.hpp"

namespace xlatsrc {

// Whether `unit`, the first unit of a character, leaves the scanner in
// `state` and is written as part of the text there: a state of source text,
// comment or literal, which the character neither ends nor changes, and in
// source text begins no word.
inline bool continues_text(scan_state state, char16_t unit, const char_classes& classes) {
    switch (state) {
    case scan_state::in_code:
        if (unit == u'#' || classes.is_letter(unit)) return false;
        [[fallthrough]];
    case scan_state::in_block_comment:
    case scan_state::in_line_comment:
    case scan_state::in_string:
    case scan_state::in_char:
        return next_state(state, unit) == state;
    default:
        return false;
    }
}

class byte_classes {
public:
    byte_classes(const encoding& input, const char_classes& classes, const narrow_encoder& output);

    // How a byte goes on a run of text in each state (indexed by scan_state).
    enum run_kind : std::uint8_t {
        stops = 0,      // the byte ends the run: see continues_text, or it begins a longer character
        copied = 1,     // goes on the run, written as the same byte
        converted = 2,  // goes on the run, written through its unit
    };
    std::array<std::array<std::uint8_t, 256>, 10> run;

    // A character's bytes in the output encoding, for runs that are converted.
    // The bytes come first, so that a piece is written by copying all eight
    // bytes of it and keeping `size` of them.
    struct text_piece {
        char bytes[7];
        std::uint8_t size;  // 0: no piece
    };
    static_assert(sizeof(text_piece) == 8);
    static_assert(narrow_encoder::max_bytes_per_unit <= sizeof(text_piece::bytes));
    // The size of an entry that holds no character: the character is to be
    // decoded, or, for a two-byte one, its row made (see make_text_row). The
    // zero byte, which is written as nothing, has no piece either.
    static constexpr std::uint8_t no_piece = 0;

    // The pieces of the characters, indexed as char_index says.
    const text_piece* text() const { return text_.data(); }

    // Makes the row of the two-byte UTF-8 character at `p`, where
    // is_utf8_pair(p); false if it was made already.
    bool make_text_row(const unsigned char* p);

private:
    const narrow_encoder* output_;
    lazy_char_table<text_piece> text_;
};

}  // namespace xlatsrc
