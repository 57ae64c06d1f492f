// Whether text is C or C++ as a compiler reads it: a sequence of
// preprocessing tokens separated by blanks, with nothing that opens a
// comment. Word rule values are pasted into source text, so each must be.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/char_class.hpp"

namespace xlatsrc {

// The index of the first unit of `text` that begins no token (or that
// begins a literal or comment left open), or nothing when all of it is tokens.
// Identifiers take ASCII letters, digits and `_`, and the letters, digits
// and marks of any script, as C23 and C++23 do.
std::optional<std::size_t> first_non_token(std::u16string_view text, const char_classes& classes);

// Whether the unit can stand inside an identifier (not necessarily first).
bool is_identifier_unit(char16_t unit, const char_classes& classes);

}  // namespace xlatsrc
