// The typed form of a word, by which a word that matches no key as written is
// matched again: the form that keyboards of one script may type differently
// (precomposed or with combining marks, with or without a zero-width joiner,
// with the script's own digits) reduced to the one that keys are written in.
#pragma once

#include <string>
#include <string_view>

namespace xlatsrc {

// `word` without its zero-width non-joiners and joiners (U+200C, U+200D), in
// NFC, each decimal digit of any script written as its digit 0-9.
std::u16string typed_form(std::u16string_view word);

// False where no word changes at `unit` in its typed form, whatever stands
// around it: most units, so that a word of them needs no second match.
bool may_change_in_typed_form(char16_t unit);

// Whether `word` is its own typed form, told cheaply where its only units
// that may change it are combining marks (the quick check of NFC); false
// where that does not tell.
bool is_own_typed_form(std::u16string_view word);

// The value 0-9 of a decimal digit of any script, or -1.
int digit_value(char16_t unit);

}  // namespace xlatsrc
