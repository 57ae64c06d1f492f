// The two-byte form of UTF-8, which holds most non-ASCII letters, taken
// apart without a full decoder; and the bytes of a code point.
#pragma once

namespace xlatsrc {

// Whether the two bytes at `p` are one character of two bytes.
inline bool is_utf8_pair(const unsigned char* p) {
    return static_cast<unsigned>(p[0] - 0xC2) < 0x1Eu && (p[1] & 0xC0u) == 0x80u;
}

// The unit of the two-byte character at `p`.
inline char16_t utf8_pair_unit(const unsigned char* p) {
    return static_cast<char16_t>((p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu));
}

// Writes the UTF-8 bytes of a code point at `out` (room for 4); returns the end.
inline char* write_utf8(char32_t code_point, char* out) {
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code_point >> 6));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code_point >> 12));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code_point >> 18));
        *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

}  // namespace xlatsrc
