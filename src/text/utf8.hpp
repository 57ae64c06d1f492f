// The two-byte form of UTF-8, which holds most non-ASCII letters, taken
// apart without a full decoder.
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

}  // namespace xlatsrc
