// Word translation: the only place where the rules are applied.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "tables/rule_index.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

// The room translate_units needs for a word of `units` units: each unit's
// longest replacement, and the padding a short value's block copy spills into.
inline std::size_t unit_translation_bound(std::size_t units, const rule_index& rules) {
    return units * std::max(rules.longest_char_value(), narrow_encoder::max_bytes_per_unit) +
           rule_index::value_padding;
}

// Writes the units of `word` at `out`, each through all its character rules,
// or in the output encoding where none names it; returns the end.
inline char* translate_units(std::u16string_view word, const rule_index& rules,
                             const narrow_encoder& encoder, char* out) {
    std::string_view value;
    for (const char16_t unit : word) {
        if (!rules.find_char(unit, value)) {
            out = encoder.encode_unit(unit, out);
            continue;
        }
        // The pool is padded, so a short value is copied as one fixed block.
        if (value.size() <= rule_index::value_padding)
            std::memcpy(out, value.data(), rule_index::value_padding);
        else
            std::memcpy(out, value.data(), value.size());
        out += value.size();
    }
    return out;
}

// Writes the replacement of `word`: the value of its word rule, or else its
// units through translate_units. `out` offers put_bytes(std::string_view),
// reserve(count) giving room at its end, and commit(end) after writing there.
template <class Output>
void translate_word(std::u16string_view word, const rule_index& rules,
                    const narrow_encoder& encoder, Output& out) {
    if (const std::string* value = rules.find_word(word)) {
        out.put_bytes(*value);
        return;
    }
    out.commit(translate_units(word, rules, encoder,
                               out.reserve(unit_translation_bound(word.size(), rules))));
}

// The same, appending to a string.
inline void translate_word(std::u16string_view word, const rule_index& rules,
                           const narrow_encoder& encoder, std::string& text) {
    struct string_output {
        std::string& text;
        void put_bytes(std::string_view bytes) { text += bytes; }
        char* reserve(std::size_t count) {
            const std::size_t size = text.size();
            text.resize(size + count);
            return text.data() + size;
        }
        void commit(char* end) { text.resize(static_cast<std::size_t>(end - text.data())); }
    } out{text};
    translate_word(word, rules, encoder, out);
}

}  // namespace xlatsrc
