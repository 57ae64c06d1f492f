// UTF-8 and UTF-16 strings converted into each other without loss, for the
// names a system holds in UTF-16 (Windows file names and arguments), which
// may hold a lone surrogate: such a unit takes the three bytes that its value
// would have in UTF-8, so every unit string comes back as it was.
#pragma once

#include <string>
#include <string_view>

namespace xlatsrc {

// The UTF-8 form of `units`; a high surrogate directly followed by a low one
// is one character of four bytes, any other surrogate three bytes of its own.
std::string utf8_of_units(std::u16string_view units);

// The units of UTF-8 text, lone surrogates included as utf8_of_units writes
// them; each byte that begins no character (a stray trail byte, a cut-short
// or overlong sequence) becomes U+FFFD.
std::u16string units_of_utf8(std::string_view text);

}  // namespace xlatsrc
