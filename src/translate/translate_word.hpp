// Word translation: the only place where the rules are applied.
#pragma once

#include <string>
#include <string_view>

#include "tables/rule_index.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

inline void put_text(std::string& out, std::string_view text) { out += text; }
inline void put_unit(std::string& out, const narrow_encoder& encoder, char16_t unit) {
    encoder.append_unit(unit, out);
}
template <class Output>
void put_text(Output& out, std::string_view text) {
    out.put_bytes(text);
}
template <class Output>
void put_unit(Output& out, const narrow_encoder&, char16_t unit) {
    out.put_alone(unit);
}

// Writes the replacement of `word` to `out`: the value of its word rule, or
// else unit by unit the values of each unit's character rules, or the unit
// itself in the output encoding where no character rule names it.
// `out` is a std::string or has put_bytes(std::string_view) and put_alone(unit).
template <class Output>
void translate_word(std::u16string_view word, const rule_index& rules,
                    const narrow_encoder& encoder, Output& out) {
    if (const std::string* value = rules.find_word(word)) {
        put_text(out, *value);
        return;
    }
    for (const char16_t unit : word) {
        if (const std::string* value = rules.find_char(unit))
            put_text(out, *value);
        else
            put_unit(out, encoder, unit);
    }
}

}  // namespace xlatsrc
