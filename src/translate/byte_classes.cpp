/*
 * Works out once, for each byte value that is a character by itself, how it goes on a run in each
 * scan state and what it is in the output encoding. Pieces for two-byte characters are added
 * later, row by row, through make_text_row.
 */
#include "translate/byte_classes.hpp"

#include "text/decoder.hpp"

namespace xlatsrc {

namespace {

byte_classes::text_piece text_piece_of(char16_t unit, const narrow_encoder& output) {
    byte_classes::text_piece piece{};
    piece.size = static_cast<std::uint8_t>(output.encode_unit(unit, piece.bytes) - piece.bytes);
    return piece;
}

}  // namespace

// Keeps a pointer to `output` for the rows made later, so the encoder must outlive this object.
byte_classes::byte_classes(const encoding& input, const char_classes& classes,
                           const narrow_encoder& output)
    : run{}, output_(&output), text_() {
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
        if (unit == no_unit) continue;  // every run stops
        text_[byte] = text_piece_of(unit, output);
        const char as_byte = static_cast<char>(byte);
        const auto kind = output.writes_as({&unit, 1}, {&as_byte, 1}) ? copied : converted;
        // The table starts as zeros, which is `stops`, so only the states that the character
        // continues are filled in.
        for (std::size_t state = 0; state < run.size(); ++state)
            if (continues_text(static_cast<scan_state>(state), unit, classes)) run[state][byte] = kind;
    }
}

bool byte_classes::make_text_row(const unsigned char* p) {
    return text_.make_row(p[0], [this](char16_t unit) { return text_piece_of(unit, *output_); });
}

}  // namespace xlatsrc
