// Conversion of UTF-16 text into the narrow bytes of one encoding.
//
// A character the encoding lacks becomes a C/C++ universal character name
// (\u00E9, \U0001F600), which compilers read as that same character in
// identifiers and literals; a lone surrogate becomes "?"; a zero unit
// becomes nothing, so narrow text never holds a zero byte.
//
// to_narrow into a code page also composes a base character and the
// combining marks after it into a precomposed character that the code page
// holds, as text typed in decomposed form would otherwise come out with a
// universal character name for each mark. Into UTF-8 and "C" nothing is
// composed: UTF-8 holds every mark, so composing would only normalise the
// text, and "C" is the identity on its units, not a character set. Units
// converted one at a time (append_unit) are never composed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.hpp"
#include "text/zeroed_array.hpp"

namespace xlatsrc {

class narrow_encoder {
public:
    // The most bytes one unit can need: a universal character name "\uXXXX"
    // (a pair needs at most 10 bytes, "\UXXXXXXXX", for its two units).
    static constexpr std::size_t max_bytes_per_unit = 6;

    // Builds the unit-to-bytes table of a code page, derived from its decoding.
    explicit narrow_encoder(const encoding& enc);

    const encoding& target() const { return *enc_; }

    // Writes the bytes of one unit taken alone (a surrogate gives "?") at
    // `out`, which has room for max_bytes_per_unit; returns the end.
    char* encode_unit(char16_t unit, char* out) const {
        if (unit < 0x80 && ascii_identity_) {
            *out = static_cast<char>(unit);
            return out + (unit != 0);
        }
        return encode_non_ascii(unit, out);
    }

    // Writes the bytes of a character beyond U+FFFF (room for 10 bytes).
    char* encode_supplementary(char32_t code_point, char* out) const;

    // Writes the bytes of a run of units, with room for max_bytes_per_unit
    // each. A high surrogate directly followed by a low one is one character.
    char* encode_run(std::u16string_view units, char* out) const;

    // The same, appending to a string.
    void append(std::u16string_view units, std::string& out) const;
    void append_unit(char16_t unit, std::string& out) const {
        char bytes[max_bytes_per_unit];
        out.append(bytes, encode_unit(unit, bytes));
    }

    // Whether the target is a code page, into which to_narrow composes.
    bool composes() const {
        return enc_->kind == encoding_kind::single_byte || enc_->kind == encoding_kind::double_byte;
    }

    // Whether `units` (one character: a unit or a surrogate pair) are
    // written as exactly `bytes`.
    bool writes_as(std::u16string_view units, std::string_view bytes) const;

    // Whether the unit has bytes of its own in the encoding, rather than a
    // universal character name or "?".
    bool represents(char16_t unit) const;

private:
    char* encode_non_ascii(char16_t unit, char* out) const;

    const encoding* enc_;
    bool ascii_identity_;
    // Code pages only (else null): the bytes of each unit, a single byte or
    // lead << 8 | trail; 0 where the code page lacks the unit. In zeroed
    // memory, so that only the pages of the units a code page has are touched.
    std::optional<zeroed_array<std::uint16_t>> bytes_of_unit_;
};

// The narrow text of `text` up to its first zero unit, composed where the
// target is a code page.
std::string to_narrow(std::u16string_view text, const narrow_encoder& encoder);

// Writes the universal character name of a code point; returns the end.
char* write_universal_name(char32_t code_point, char* out);

}  // namespace xlatsrc
