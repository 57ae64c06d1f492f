#include "text/shown_on_terminal.hpp"

#include <cstdint>

#include "text/decoder.hpp"

namespace xlatsrc {

namespace {

bool is_control(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

std::uint8_t byte_at(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

// The UTF-8 controls from a lead byte on: U+0080-U+009F (C2 80 to C2 9F)
// and the bidirectional embeddings, overrides and isolates U+202A-U+202E
// (E2 80 AA to AE) and U+2066-U+2069 (E2 81 A6 to A9), which reorder what
// follows them on the line.
std::size_t utf8_control_at(std::string_view text, std::size_t i) {
    const std::uint8_t lead = byte_at(text, i), second = byte_at(text, i + 1), third = byte_at(text, i + 2);
    if (lead == 0xC2 && second >= 0x80 && second <= 0x9F) return 2;
    if (lead != 0xE2) return 0;
    if (second == 0x80 && third >= 0xAA && third <= 0xAE) return 3;
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;
    return 0;
}

// How many bytes of `name` from `i` on make one control character; 0 when
// they make none.
std::size_t control_at(std::string_view name, std::size_t i, const encoding& console) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) return is_control(byte) ? 1 : 0;
    switch (console.kind) {
    case encoding_kind::utf8:
        return utf8_control_at(name, i);
    case encoding_kind::single_byte:
        return is_control(unit_of_single_byte(console, byte)) ? 1 : 0;
    default:
        return 0;
    }
}

void append_escaped(unsigned char byte, std::string& out) {
    static constexpr std::string_view letters = "abtnvfr";  // bytes 7 to 13
    out += '\\';
    if (byte >= 7 && byte <= 13) {
        out += letters[byte - 7];
        return;
    }
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + (byte >> 3 & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string escaped_controls(std::string_view name, const encoding& console) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (const std::size_t control = control_at(name, i, console)) {
            for (std::size_t k = 0; k < control; ++k) append_escaped(static_cast<unsigned char>(name[i + k]), out);
            i += control;
            continue;
        }
        // A double-byte character goes whole: its trail byte is no character of its own.
        const std::size_t size = console.kind == encoding_kind::double_byte && console.is_lead_byte(byte) &&
                                         i + 1 < name.size()
                                     ? 2
                                     : 1;
        out.append(name, i, size);
        i += size;
    }
    return out;
}

}  // namespace xlatsrc
