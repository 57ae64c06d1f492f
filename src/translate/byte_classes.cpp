#include "translate/byte_classes.hpp"

namespace xlatsrc {

namespace {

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
        const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
        if (unit == no_unit) continue;  // every run stops
        const auto kind = encodes_to_itself(unit, byte, output) ? byte_classes::copied
                                                                : byte_classes::converted;
        for (std::size_t state = 0; state < table.run.size(); ++state)
            if (continues_text(static_cast<scan_state>(state), unit, classes))
                table.run[state][byte] = kind;
    }
    return table;
}

}  // namespace xlatsrc
