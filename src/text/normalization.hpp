// Canonical composition (Unicode normalisation form NFC) of UTF-16 text: the
// form keyboards type and editors keep, so that two spellings of one letter
// (a base letter and a combining accent, or the precomposed letter) can be
// told apart from a key that only one of them would match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xlatsrc {

// `text` in NFC. A lone surrogate is kept as it is, as a character of class 0.
std::u16string to_nfc(std::u16string_view text);

// `text` in NFD without its combining marks: "zuruckgeben" for "zurückgeben",
// as a keyboard without the marks types it.
std::u16string without_marks(std::u16string_view text);

// Whether `text` is already in NFC.
bool is_nfc(std::u16string_view text);

// The canonical combining class of `c` (0 for a starter).
std::uint8_t canonical_combining_class(char32_t c);

}  // namespace xlatsrc
