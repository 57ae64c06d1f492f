// Encodings as data: how the bytes of each supported code page decode into
// UTF-16 units. The reverse direction is derived from this by narrow_encoder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace xlatsrc {

// Marks a byte or byte pair that is no character of its code page.
inline constexpr char16_t no_unit = 0xFFFF;

enum class encoding_kind : std::uint8_t {
    c,            // bytes 0x00-0xFF are the units of the same value
    single_byte,  // one byte per character, through a 256-entry table
    double_byte,  // a single byte, or a lead byte and a trail byte
    utf8,         // one to four bytes per character, beyond U+FFFF as surrogate pairs
};

// A unit that a code page reaches from several byte sequences, with the one
// that encoding the unit must produce (the first in byte order is the default).
struct preferred_bytes {
    char16_t unit;
    std::uint16_t bytes;  // a single byte, or lead << 8 | trail
};

// One encoding. Immutable; all instances live in static tables.
struct encoding {
    std::uint16_t code_page;  // Windows code page number; 0 for "C"
    encoding_kind kind;
    std::string_view name;    // canonical charset name, e.g. "windows-1251"
    // single_byte and double_byte: the unit of each single byte; no_unit where
    // the byte is undefined or a lead byte.
    const char16_t* single_units = nullptr;
    // double_byte: a row of 256 units (indexed by trail byte) for each lead
    // byte, null for a byte that is no lead byte. A lead byte that leads no
    // character has a row of no_unit: it still takes the byte after it.
    const char16_t* const* lead_rows = nullptr;
    std::span<const preferred_bytes> preferred = {};

    bool is_lead_byte(unsigned char byte) const {
        return lead_rows != nullptr && lead_rows[byte] != nullptr;
    }
};

// The minimal locale's encoding and UTF-8, which need no tables.
const encoding& c_encoding();
const encoding& utf8_encoding();

// The encoding of a Windows code page number (0 is "C"), or null.
const encoding* find_code_page(unsigned number);

// The encoding a charset name denotes, matched ASCII case-insensitively:
// a code page number ("1251"), "CP1251", "windows-1251", "UTF-8", "utf8",
// "KOI8-R", "ISO-8859-5", ...; or null.
const encoding* find_charset(std::string_view name);

}  // namespace xlatsrc
