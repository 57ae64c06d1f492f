#include "translate/spelling_table.hpp"

#include <cstddef>
#include <cstring>

#include "text/decoder.hpp"
#include "text/typed_form.hpp"
#include "translate/lexical_rules.hpp"

namespace xlatsrc {

char_spelling make_char_spelling(char16_t unit, const rule_index& rules, const char_classes& classes,
                                 const narrow_encoder& encoder) {
    char_spelling entry{};
    entry.unit = unit;
    entry.flags = char_spelling::in_table;
    if (begins_word(unit, classes)) entry.flags |= char_spelling::begins_word;
    if (goes_on_word(unit, classes)) entry.flags |= char_spelling::goes_on_word;
    std::string_view value;
    if (!rules.find_char(unit, value)) {
        static_assert(narrow_encoder::max_bytes_per_unit <= char_spelling::inline_size);
        entry.size = static_cast<std::uint8_t>(encoder.encode_unit(unit, entry.bytes) - entry.bytes);
    } else if (value.size() > char_spelling::inline_size) {
        entry.flags |= char_spelling::long_value;
    } else {
        std::memcpy(entry.bytes, value.data(), value.size());
        entry.size = static_cast<std::uint8_t>(value.size());
    }
    if ((entry.flags & char_spelling::goes_on_word) && may_change_in_typed_form(unit))
        entry.flags |= char_spelling::typed;
    if ((entry.flags & (char_spelling::goes_on_word | char_spelling::long_value | char_spelling::typed)) ==
        char_spelling::goes_on_word)
        entry.flags |= char_spelling::spelled_inline;
    return entry;
}

spelling_table::spelling_table(const encoding& input, const rule_index& rules, const char_classes& classes,
                               const narrow_encoder& encoder)
    : rules_(&rules),
      classes_(&classes),
      encoder_(&encoder),
      table_() {
    // Rows are followed by unused entries, and the single bytes by row C0.
    static_assert(offsetof(char_spelling, bytes) + readable_from_bytes <= 2 * sizeof(char_spelling));
    static_assert(char_index::row_stride > 64);
    for (unsigned byte = 0; byte < char_index::single_count; ++byte) {
        const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
        if (unit != no_unit) table_[byte] = make_char_spelling(unit, rules, classes, encoder);
    }
}

}  // namespace xlatsrc
