// A word that matches no key as written: matched again by its typed form
// (text/typed_form.hpp), else spelled; both scanners end such words here.
#pragma once

#include <string>
#include <string_view>

#include "text/char_class.hpp"
#include "text/typed_form.hpp"

namespace xlatsrc {

// Whether a word is a number: it begins with a digit other than 0-9, which
// begins a word so that it is written as one (0-9 begin no word).
inline bool is_number_word(std::u16string_view word) {
    return !word.empty() && char_classes::is_other_digit(word[0]);
}

// Appends the translation of `word`, which matched no key as written: the
// value that find(form) gives for its typed form where that differs, or
// else spell(units, out) of its units, a number's in its typed form.
// Whether a word rule named it.
template <class Find, class Spell>
bool translate_unmatched(std::u16string_view word, Find&& find, Spell&& spell, std::string& out) {
    if (is_own_typed_form(word)) {
        spell(word, out);
        return false;
    }
    const std::u16string form = typed_form(word);
    if (form != word) {
        if (const std::string* value = find(std::u16string_view(form))) {
            out += *value;
            return true;
        }
    }
    spell(is_number_word(word) ? std::u16string_view(form) : word, out);
    return false;
}

}  // namespace xlatsrc
