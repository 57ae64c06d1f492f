// Word translation: the only place where the rules are applied.
#pragma once

#include <string>
#include <string_view>

#include "tables/rule_index.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

// Appends the replacement of `word`: the value of its word rule, or else
// unit by unit the values of each unit's character rules, or the unit itself
// in the output encoding where no character rule names it.
inline void translate_word(std::u16string_view word, const rule_index& rules,
                           const narrow_encoder& encoder, std::string& out) {
    if (const std::string* value = rules.find_word(word)) {
        out += *value;
        return;
    }
    for (const char16_t unit : word) {
        if (const std::string* value = rules.find_char(unit))
            out += *value;
        else
            encoder.append_unit(unit, out);
    }
}

}  // namespace xlatsrc
