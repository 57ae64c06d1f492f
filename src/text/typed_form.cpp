/*
 * Brings a word to one spelling for matching and tells beforehand whether that can change it. The
 * checks only read class bits per unit, while typed_form builds new strings.
 */
#include "text/typed_form.hpp"

#include <algorithm>
#include <iterator>

#include "text/char_class.hpp"
#include "text/normalization.hpp"

namespace xlatsrc {

namespace {

constexpr bool is_joiner(char16_t unit) { return unit == 0x200C || unit == 0x200D; }

}  // namespace

int digit_value(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (!char_classes::is_other_digit(unit)) return -1;
    // The last table zero not above the unit begins its run of digits: with U+0660 as that zero,
    // U+0665 gives 5. Stepping back one needs a zero at or below the unit, which the
    // is_other_digit test has to ensure.
    const auto* const zero = std::upper_bound(std::begin(unicode_digit_zeros), std::end(unicode_digit_zeros), unit) - 1;
    return unit - *zero;
}

bool may_change_in_typed_form(char16_t unit) {
    return (unicode_class_bits(unit) & typed_form_bit) != 0;
}

bool is_own_typed_form(std::u16string_view word) {
    bool after_mark = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::uint8_t bits = unicode_class_bits(word[i]);
        if (!(bits & typed_form_bit)) {
            after_mark = false;
            continue;
        }
        // Such a unit may change whatever stands around it, so the answer is false without looking
        // further.
        if (bits & whole_form_bit) return false;
        // A combining mark that composes with nothing: only two marks out of their order change.
        if (after_mark && canonical_combining_class(word[i - 1]) > canonical_combining_class(word[i])) return false;
        after_mark = true;
    }
    return true;
}

std::u16string typed_form(std::u16string_view word) {
    std::u16string kept;
    kept.reserve(word.size());
    for (const char16_t unit : word)
        if (!is_joiner(unit)) kept.push_back(unit);
    // Joiners must be gone before composing, since one between a letter and its mark would keep
    // the two apart.
    std::u16string form = to_nfc(kept);
    for (char16_t& unit : form)
        if (char_classes::is_other_digit(unit)) unit = static_cast<char16_t>(u'0' + digit_value(unit));
    return form;
}

}  // namespace xlatsrc
