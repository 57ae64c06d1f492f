// Word translation in its plain form: what the scanner writes for a word,
// which it gets from its own tables (word_pieces) without a second pass.
// Tests and the fuzzers compare the scanner with this.
#pragma once

#include <string>
#include <string_view>

#include "tables/rule_index.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

// Appends the replacement of `word` to `text`: the value of its first word
// rule; or else each unit through all its character rules, or in the output
// encoding where none names it.
inline void translate_word(std::u16string_view word, const rule_index& rules,
                           const narrow_encoder& encoder, std::string& text) {
    if (const std::string* value = rules.find_word(word)) {
        text += *value;
        return;
    }
    std::string_view value;
    for (const char16_t unit : word) {
        if (rules.find_char(unit, value))
            text += value;
        else
            encoder.append_unit(unit, text);
    }
}

}  // namespace xlatsrc
