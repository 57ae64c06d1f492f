// Canonical composition of a base character and one combining mark after it,
// as Unicode's normalisation data defines it (Hangul syllables excepted).
#pragma once

namespace xlatsrc {

// The precomposed character of `base` followed by `mark`, or no_unit (0xFFFF)
// when they do not compose.
char16_t compose(char16_t base, char16_t mark);

// False where `mark` composes with no base: most units, so that text without
// combining marks is told apart cheaply.
bool may_compose(char16_t mark);

}  // namespace xlatsrc
