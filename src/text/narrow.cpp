#include "text/narrow.hpp"

#include "text/composition.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

void append_utf8(char32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

bool maps_ascii_to_itself(const encoding& enc) {
    if (enc.kind == encoding_kind::c || enc.kind == encoding_kind::utf8) return true;
    for (unsigned byte = 1; byte < 0x80; ++byte)
        if (enc.is_lead_byte(static_cast<unsigned char>(byte)) || enc.single_units[byte] != byte)
            return false;
    return true;
}

std::vector<std::uint16_t> build_bytes_of_unit(const encoding& enc) {
    std::vector<std::uint16_t> table;
    if (enc.kind != encoding_kind::single_byte && enc.kind != encoding_kind::double_byte)
        return table;
    table.assign(0x10000, 0);
    // The first byte sequence in byte order that decodes to a unit encodes it,
    // unless the code page prefers another.
    for (unsigned first = 1; first < 0x100; ++first) {
        if (enc.is_lead_byte(static_cast<unsigned char>(first))) {
            const char16_t* row = enc.lead_rows[first];
            for (unsigned trail = 1; trail < 0x100; ++trail)
                if (row[trail] != no_unit && table[row[trail]] == 0)
                    table[row[trail]] = static_cast<std::uint16_t>(first << 8 | trail);
        } else if (const char16_t unit = enc.single_units[first];
                   unit != no_unit && table[unit] == 0) {
            table[unit] = static_cast<std::uint16_t>(first);
        }
    }
    for (const preferred_bytes& p : enc.preferred) table[p.unit] = p.bytes;
    table[0] = 0;
    return table;
}

constexpr char hex_digits[] = "0123456789ABCDEF";

}  // namespace

void append_universal_name(char32_t code_point, std::string& out) {
    const int digits = code_point < 0x10000 ? 4 : 8;
    out.push_back('\\');
    out.push_back(digits == 4 ? 'u' : 'U');
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(hex_digits[(code_point >> shift) & 0xF]);
}

narrow_encoder::narrow_encoder(const encoding& enc)
    : enc_(&enc), ascii_identity_(maps_ascii_to_itself(enc)), bytes_of_unit_(build_bytes_of_unit(enc)) {}

void narrow_encoder::append_non_ascii(char16_t unit, std::string& out) const {
    if (unit == 0) return;
    if (is_surrogate(unit)) {
        out.push_back('?');
        return;
    }
    switch (enc_->kind) {
    case encoding_kind::utf8:
        append_utf8(unit, out);
        return;
    case encoding_kind::c:
        if (unit < 0x100)
            out.push_back(static_cast<char>(unit));
        else
            append_universal_name(unit, out);
        return;
    case encoding_kind::single_byte:
    case encoding_kind::double_byte:
        if (const std::uint16_t bytes = bytes_of_unit_[unit]; bytes == 0) {
            append_universal_name(unit, out);
        } else if (bytes < 0x100) {
            out.push_back(static_cast<char>(bytes));
        } else {
            out.push_back(static_cast<char>(bytes >> 8));
            out.push_back(static_cast<char>(bytes & 0xFF));
        }
        return;
    }
}

void narrow_encoder::append_supplementary(char32_t code_point, std::string& out) const {
    if (enc_->kind == encoding_kind::utf8)
        append_utf8(code_point, out);
    else
        append_universal_name(code_point, out);
}

void narrow_encoder::append(std::u16string_view units, std::string& out) const {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            append_supplementary(combine_surrogates(unit, units[i + 1]), out);
            ++i;
        } else {
            append_unit(unit, out);
        }
    }
}

bool narrow_encoder::represents(char16_t unit) const {
    if (unit == 0 || is_surrogate(unit)) return false;
    switch (enc_->kind) {
    case encoding_kind::utf8:
        return true;
    case encoding_kind::c:
        return unit < 0x100;
    case encoding_kind::single_byte:
    case encoding_kind::double_byte:
        return bytes_of_unit_[unit] != 0;
    }
    return false;
}

namespace {

// `text` with each base character and the combining marks after it composed
// as far as the results are characters that the encoder represents.
std::u16string composed(std::u16string_view text, const narrow_encoder& encoder) {
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t unit : text) {
        if (!result.empty()) {
            const char16_t precomposed = compose(result.back(), unit);
            if (precomposed != no_unit && encoder.represents(precomposed)) {
                result.back() = precomposed;
                continue;
            }
        }
        result.push_back(unit);
    }
    return result;
}

}  // namespace

std::string to_narrow(std::u16string_view text, const narrow_encoder& encoder) {
    text = text.substr(0, text.find(u'\0'));
    std::string out;
    out.reserve(text.size());
    if (encoder.composes())
        encoder.append(composed(text, encoder), out);
    else
        encoder.append(text, out);
    return out;
}

}  // namespace xlatsrc
