#include "translate/byte_classes.hpp"

namespace xlatsrc {

namespace {

// The unit of a byte that is a whole character in `enc`, or no_unit.
char16_t unit_of_byte(const encoding& enc, unsigned byte) {
    switch (enc.kind) {
    case encoding_kind::c:
        return static_cast<char16_t>(byte);
    case encoding_kind::utf8:
        return byte < 0x80 ? static_cast<char16_t>(byte) : no_unit;
    case encoding_kind::single_byte:
    case encoding_kind::double_byte:
        break;
    }
    if (enc.is_lead_byte(static_cast<unsigned char>(byte))) return no_unit;
    return byte == 0 ? u'\0' : enc.single_units[byte];
}

bool encodes_to_itself(char16_t unit, unsigned byte, const narrow_encoder& output) {
    char bytes[narrow_encoder::max_bytes_per_unit];
    const char* end = output.encode_unit(unit, bytes);
    return end - bytes == 1 && static_cast<unsigned char>(bytes[0]) == byte;
}

}  // namespace

byte_classes make_byte_classes(const encoding& input, const char_classes& classes,
                               const narrow_encoder& output) {
    byte_classes table{};
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const char16_t unit = unit_of_byte(input, byte);
        table.unit[byte] = unit;
        if (unit == no_unit) continue;  // every run stops, no word goes on
        table.word_unit[byte] = classes.is_letter_or_digit(unit) ? unit : u'\0';
        const auto kind = encodes_to_itself(unit, byte, output) ? byte_classes::copied
                                                                : byte_classes::converted;
        for (std::size_t state = 0; state < table.run.size(); ++state)
            if (continues_text(static_cast<scan_state>(state), unit, classes))
                table.run[state][byte] = kind;
    }
    return table;
}

}  // namespace xlatsrc
