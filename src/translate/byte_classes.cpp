#include "translate/byte_classes.hpp"

namespace xlatsrc {

namespace {

bool encodes_to_itself(char16_t unit, unsigned byte, const narrow_encoder& output) {
    char bytes[narrow_encoder::max_bytes_per_unit];
    const char* end = output.encode_unit(unit, bytes);
    return end - bytes == 1 && static_cast<unsigned char>(bytes[0]) == byte;
}

byte_classes::text_piece text_piece_of(char16_t unit, const narrow_encoder& output) {
    byte_classes::text_piece piece{};
    piece.size = static_cast<std::uint8_t>(output.encode_unit(unit, piece.bytes) - piece.bytes);
    return piece;
}

}  // namespace

byte_classes make_byte_classes(const encoding& input, const char_classes& classes,
                               const narrow_encoder& output) {
    byte_classes table{};
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
        if (unit == no_unit) continue;  // every run stops
        table.single_text[byte] = text_piece_of(unit, output);
        const auto kind = encodes_to_itself(unit, byte, output) ? byte_classes::copied
                                                                : byte_classes::converted;
        for (std::size_t state = 0; state < table.run.size(); ++state)
            if (continues_text(static_cast<scan_state>(state), unit, classes))
                table.run[state][byte] = kind;
    }
    if (input.kind == encoding_kind::utf8) {
        table.pair_text.resize(utf8_pair_count);
        for (unsigned lead = 0xC2; lead < 0xE0; ++lead)
            for (unsigned trail = 0x80; trail < 0xC0; ++trail) {
                const unsigned char bytes[] = {static_cast<unsigned char>(lead),
                                               static_cast<unsigned char>(trail)};
                table.pair_text[utf8_pair_index(bytes)] = text_piece_of(utf8_pair_unit(bytes), output);
            }
    }
    return table;
}

}  // namespace xlatsrc
