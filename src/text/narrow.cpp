/*
 * Encodes UTF-16 units as the bytes of one encoding. For a code page the constructor inverts the
 * decoding tables once into an array indexed by unit, which later calls only read. A run tries the
 * cheap cases first, ASCII, two-byte UTF-8 and the table, and leaves the rest to encode_non_ascii
 * or encode_supplementary. to_narrow sits on top: it cuts the text at a zero unit and, for a code
 * page, composes marks before encoding.
 */
#include "text/narrow.hpp"

#include <algorithm>

#include "text/composition.hpp"
#include "text/utf16.hpp"
#include "text/utf8.hpp"

namespace xlatsrc {

namespace {

// One byte below 0x80 that is a lead byte or decodes to another unit turns the shortcut off for
// all ASCII units, which then go through the table. Byte 0 is not checked, because a zero unit
// writes nothing.
bool maps_ascii_to_itself(const encoding& enc) {
    if (enc.kind == encoding_kind::c || enc.kind == encoding_kind::utf8) return true;
    for (unsigned byte = 1; byte < 0x80; ++byte)
        if (enc.is_lead_byte(static_cast<unsigned char>(byte)) || enc.single_units[byte] != byte)
            return false;
    return true;
}

std::optional<zeroed_array<std::uint16_t>> build_bytes_of_unit(const encoding& enc) {
    if (enc.kind != encoding_kind::single_byte && enc.kind != encoding_kind::double_byte) return std::nullopt;
    zeroed_array<std::uint16_t> table(0x10000);
    // The first byte sequence in byte order that decodes to a unit encodes it,
    // unless the code page prefers another.
    for (unsigned first = 1; first < 0x100; ++first) {
        // A two-byte entry is lead << 8 | trail, so 0x81 0x40 is stored as 0x8140. As the lead is
        // at least 1, such an entry is never below 0x100, and that is how the encoder tells one
        // byte from two.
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
    // Runs after the loop so that a preferred sequence overwrites the first one found.
    for (const preferred_bytes& p : enc.preferred) table[p.unit] = p.bytes;
    // Zero marks a unit without bytes; clearing this entry keeps unit 0 from ever producing
    // output.
    table[0] = 0;
    return table;
}

constexpr char hex_digits[] = "0123456789ABCDEF";

}  // namespace

char* write_universal_name(char32_t code_point, char* out) {
    const int digits = code_point < 0x10000 ? 4 : 8;
    *out++ = '\\';
    *out++ = digits == 4 ? 'u' : 'U';
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        *out++ = hex_digits[(code_point >> shift) & 0xF];
    return out;
}

// Only the address of `enc` is kept, so the encoding must outlive the encoder.
narrow_encoder::narrow_encoder(const encoding& enc)
    : enc_(&enc), ascii_identity_(maps_ascii_to_itself(enc)), bytes_of_unit_(build_bytes_of_unit(enc)) {}

char* narrow_encoder::encode_non_ascii(char16_t unit, char* out) const {
    if (unit == 0) return out;
    if (is_surrogate(unit)) {
        *out = '?';
        return out + 1;
    }
    switch (enc_->kind) {
    case encoding_kind::utf8:
        return write_utf8(unit, out);
    case encoding_kind::c:
        if (unit >= 0x100) return write_universal_name(unit, out);
        *out = static_cast<char>(unit);
        return out + 1;
    case encoding_kind::single_byte:
    case encoding_kind::double_byte:
        break;
    }
    // The table exists here, since build_bytes_of_unit fills it for exactly these two kinds.
    const std::uint16_t bytes = (*bytes_of_unit_)[unit];
    if (bytes == 0) return write_universal_name(unit, out);
    if (bytes < 0x100) {
        *out = static_cast<char>(bytes);
        return out + 1;
    }
    out[0] = static_cast<char>(bytes >> 8);
    out[1] = static_cast<char>(bytes & 0xFF);
    return out + 2;
}

bool narrow_encoder::writes_as(std::u16string_view units, std::string_view bytes) const {
    char written[2 * max_bytes_per_unit];
    // The buffer holds the worst case of two units, 12 bytes, so a longer run must be refused
    // before anything is written.
    if (units.size() > 2) return false;
    const char* const end = encode_run(units, written);
    return std::string_view(written, static_cast<std::size_t>(end - written)) == bytes;
}

char* narrow_encoder::encode_supplementary(char32_t code_point, char* out) const {
    return enc_->kind == encoding_kind::utf8 ? write_utf8(code_point, out)
                                             : write_universal_name(code_point, out);
}

// A pair must not be split between two calls: each half would then be a lone surrogate and come
// out as "?".
char* narrow_encoder::encode_run(std::u16string_view units, char* out) const {
    const char16_t* p = units.data();
    const char16_t* const end = p + units.size();
    const bool utf8 = enc_->kind == encoding_kind::utf8;
    const std::uint16_t* const bytes_of_unit = bytes_of_unit_ ? bytes_of_unit_->data() : nullptr;
    while (p != end) {
        const char16_t unit = *p++;
        if (unit < 0x80 && ascii_identity_) {
            *out = static_cast<char>(unit);
            // A zero unit is stored but not stepped over, so the next character overwrites it.
            out += unit != 0;
        } else if (utf8 && unit < 0x800) {
            // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
            out[0] = static_cast<char>(0xC0 | (unit >> 6));
            out[1] = static_cast<char>(0x80 | (unit & 0x3F));
            out += 2;
        } else if (bytes_of_unit != nullptr && bytes_of_unit[unit] != 0 && !is_surrogate(unit)) {
            const std::uint16_t bytes = bytes_of_unit[unit];
            if (bytes >= 0x100) *out++ = static_cast<char>(bytes >> 8);
            *out++ = static_cast<char>(bytes & 0xFF);
        } else if (is_high_surrogate(unit) && p != end && is_low_surrogate(*p)) {
            out = encode_supplementary(combine_surrogates(unit, *p++), out);
        } else {
            out = encode_non_ascii(unit, out);
        }
    }
    return out;
}

void narrow_encoder::append(std::u16string_view units, std::string& out) const {
    // Short text, such as a rule's value, through a local buffer: sizing the
    // string for the worst case would allocate where its result needs nothing.
    if (char local[256]; units.size() * max_bytes_per_unit <= sizeof local) {
        // At 6 bytes a unit, the 256-byte buffer takes runs of up to 42 units.
        out.append(local, encode_run(units, local));
        return;
    }
    const std::size_t start = out.size();
    // Grows to the worst case, then cuts back to what was written. The pointer is taken after this
    // resize, which may move the string's storage.
    out.resize(start + units.size() * max_bytes_per_unit);
    out.resize(static_cast<std::size_t>(encode_run(units, out.data() + start) - out.data()));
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
        return (*bytes_of_unit_)[unit] != 0;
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
            // Composes with the last unit kept, one mark at a time, so a base can absorb several
            // marks in turn. A mark that does not combine becomes the last unit itself, and the
            // next mark is tried against it, not the base.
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
    // Without a zero unit find returns npos, and substr keeps the whole text.
    text = text.substr(0, text.find(u'\0'));
    std::string out;
    // Most text holds no combining mark after its first unit: nothing to compose.
    if (encoder.composes() && text.size() > 1 && std::any_of(text.begin() + 1, text.end(), may_compose))
        encoder.append(composed(text, encoder), out);
    else
        encoder.append(text, out);
    return out;
}

}  // namespace xlatsrc
