// The other spellings by which a pack's keys are matched, for keyboards that
// type a key otherwise: the letters that a neighbouring layout types for the
// pack's own (Arabic yeh and kaf for the Persian ones, and the reverse), and
// the Latin letters without the marks that the pack's character rules drop
// (vrat for vrať, SUCCES or allerA for SUCCÈS or allerÀ).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/rules.hpp"

namespace xlatsrc {

class key_spellings {
public:
    // Whether a unit is a Latin letter with a mark, which a character rule
    // that spells it as one ASCII letter lets a key be typed without.
    static bool is_marked_latin_letter(char16_t unit);

    // Lets keys be typed with `letter` (an ASCII letter) for `unit`.
    void drop_mark(char16_t unit, char16_t letter) { unmarked_[unit] = letter; }

    // The other spellings of `key`, none equal to it or to another: without
    // the marks the rules drop, without those of its capitals only (the
    // layouts that type small marked letters but no marked capitals), and
    // with the letters of the neighbouring layout.
    std::vector<std::u16string> of(std::u16string_view key) const;

private:
    std::unordered_map<char16_t, char16_t> unmarked_;
};

// Whether a spelling is a word that names of the standard headers have
// between underscores (va of va_list): as a key it would rewrite them.
bool is_std_identifier_part(std::u16string_view spelling);

// The spellings that the character rules `chars` (values in an ASCII-based
// narrow encoding) let keys be typed with.
key_spellings key_spellings_of(const char_table& chars);

// Appends to `words`, after the file's rules, a rule for each other spelling
// of each key that no rule has as its key, with the value of the key's rule
// that applies; a spelling that is that value itself, or a part of standard
// names (is_std_identifier_part), is left out.
void add_other_spellings(const char_table& chars, word_table& words);

}  // namespace xlatsrc
