// What the scanner knows of each byte of the input in runs of text (source
// text, comments, literals), without decoding it: whether the byte is a
// character by itself, and if so whether that character goes on the run in
// each state and is copied to the output as it stands, or converted; and
// each character's bytes in the output encoding. Built once per run, so that
// most bytes of a run cost one table lookup.
#pragma once

#include <array>
#include <cstdint>

#include "text/char_class.hpp"
#include "text/encoding.hpp"
#include "text/narrow.hpp"
#include "translate/char_index.hpp"
#include "translate/lazy_char_table.hpp"
#include "translate/lexical_rules.hpp"
#include "translate/scan_state.hpp"

namespace xlatsrc {

// Whether `unit`, the first unit of a character, leaves the scanner in
// `state` and is written as part of the run there: a state of source text,
// comment or literal, which the character neither ends nor changes, and in
// source text begins no word.
inline bool continues_text(scan_state state, char16_t unit, const char_classes& classes) {
    switch (state) {
    case scan_state::in_code:
        if (begins_word(unit, classes)) return false;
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

class run_table {
public:
    run_table(const encoding& input, const char_classes& classes, const narrow_encoder& output);

    // How a byte goes on a run in each state.
    enum run_kind : std::uint8_t {
        stops = 0,      // the byte ends the run: see continues_text, or it begins a longer character
        copied = 1,     // goes on the run, written as the same byte
        converted = 2,  // goes on the run, written through its unit
    };
    // The run_kind of each byte, per state (indexed by scan_state).
    std::array<std::array<std::uint8_t, 256>, scan_state_count> kinds;

    // A character's bytes in the output encoding, for runs that are converted.
    // The bytes come first, so that a character is written by copying all
    // eight bytes and keeping `size` of them.
    struct encoded_char {
        char bytes[7];
        std::uint8_t size;  // not_encoded: none
    };
    static_assert(sizeof(encoded_char) == 8);
    static_assert(narrow_encoder::max_bytes_per_unit <= sizeof(encoded_char::bytes));
    // The size of an entry that holds no character: the character is to be
    // decoded, or, for a two-byte one, its row made (see make_encoded_row). The
    // zero byte, which is written as nothing, has none either.
    static constexpr std::uint8_t not_encoded = 0;

    // The encoded characters, indexed as char_index says.
    const encoded_char* encoded() const { return encoded_.data(); }

    // Makes the row of the two-byte UTF-8 character at `p`, where
    // is_utf8_pair(p); false if it was made already.
    bool make_encoded_row(const unsigned char* p);

private:
    const narrow_encoder* output_;
    lazy_char_table<encoded_char> encoded_;
};

}  // namespace xlatsrc
