/*
 * Converts between UTF-16 units and UTF-8 bytes in both directions without ever reporting failure.
 * Neither direction turns a surrogate away, which lets a lone one survive the round trip, and
 * malformed bytes are replaced one at a time.
 */
#include "text/utf8_units.hpp"

#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

constexpr char16_t replacement = 0xFFFD;

// The lead byte's high bits tell the length and each trail byte carries six bits: U+20AC becomes
// E2 82 AC. Surrogates take the three-byte branch like any other value below 0x10000.
void append_code_point(char32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | code_point >> 6);
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | code_point >> 12);
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code_point >> 18);
        out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// The length of the sequence that `lead` begins, 0 for a byte that begins none.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could begin only overlong forms, and leads above F4
    // because they would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The smallest code point of each sequence length: anything below is overlong.
constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::string utf8_of_units(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            append_code_point(combine_surrogates(unit, units[i + 1]), out);
            ++i;
        } else {
            append_code_point(unit, out);
        }
    }
    return out;
}

std::u16string units_of_utf8(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequence_length(lead);
        // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
        // The length is checked against the text first, so the loop never reads a trail byte past
        // the end.
        bool whole = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + k]);
            whole = (trail & 0xC0) == 0x80;
            code_point = code_point << 6 | (trail & 0x3F);
        }
        // E0 80 80 decodes to 0, below the 0x800 that three bytes require, and F4 90 80 80 to
        // 0x110000; both are refused though their trail bytes are well formed.
        if (!whole || code_point < smallest_of_length[length] || code_point > 0x10FFFF) {
            units += replacement;
            // Only one byte is passed over, so a character behind a broken lead is still read: E2
            // 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        if (code_point >= 0x10000) {
            units += high_surrogate_of(code_point);
            units += low_surrogate_of(code_point);
        } else {
            units += static_cast<char16_t>(code_point);
        }
        i += length;
    }
    return units;
}

}  // namespace xlatsrc
