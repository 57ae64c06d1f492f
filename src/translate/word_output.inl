// The output of a word: its word rule's value, or its spelling, and the
// words cached with their outputs; words that begin with a number sign.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

inline scanner::spelled_word_value scanner::find_spelled_word(const unsigned char* p, const unsigned char* end) {
    const auto size = static_cast<std::size_t>(end - p);
    if (size <= byte_word_index::max_bytes && word_rules_by_bytes_.usable())
        return {word_rules_by_bytes_.find(p, size), true};
    collect_word(p, end);
    const std::string* value = rules_->find_word({word_.data(), word_size_}, word_hash_);
    return {value ? std::string_view(*value) : std::string_view(), false};
}

// Puts a word rule's value in place of the word's spelling [begin, end)
// in the output's room where the value is short and not longer than the
// spelling: copied whole, within the room. Returns the end of the value,
// or null, with nothing written, where it is not so.
inline char* scanner::replace_spelling(const spelled_word_value& found, char* begin, const char* end) {
    if (!found.padded || found.value.size() > byte_word_index::padded_value_size ||
        found.value.size() > static_cast<std::size_t>(end - begin))
        return nullptr;
    std::memcpy(begin, found.value.data(), byte_word_index::padded_value_size);
    return begin + found.value.size();
}

// Caches the word of `size` bytes at `word` with the output [begin, end),
// from which word_cache::max_output bytes can be read, where it is short
// enough.
inline void scanner::cache_output(const unsigned char* word, std::size_t size, const char* begin, const char* end) {
    const auto output_size = static_cast<std::size_t>(end - begin);
    if (output_size <= word_cache::max_output) cache_->add(word, size, begin, output_size);
}

// The same for an output that is not in the output's room.
inline void scanner::cache_word(const unsigned char* word, std::size_t size, std::string_view output) {
    if (output.size() > word_cache::max_output) return;
    char copy[word_cache::max_output] = {};
    std::memcpy(copy, output.data(), output.size());
    cache_output(word, size, copy, copy + output.size());
}

// Writes the word's word rule value, or else its spelling; `next` is the
// first unit (or byte) after it. Words that begin with a number sign, and
// a directive's word, as end_hash_word.
[[gnu::always_inline]] inline void scanner::end_word(char16_t next) {
    if (word_[0] == u'#' || directive_word_) return end_hash_word(next);
    if (const std::string* value = rules_->find_word({word_.data(), word_size_}, word_hash_))
        out_.put_bytes(*value);
    else if (word_may_change_ && !is_own_typed_form({word_.data(), word_size_}))
        end_unmatched_word();
    else
        out_.put_padded(spelling_.data(), spelling_size_);
    state_ = scan_state::in_code;
}

// The output of a word that matched no key as written and may change in its
// typed form (translate_unmatched).
__attribute__((noinline)) void scanner::end_unmatched_word() {
    std::string translation;
    translate_unmatched(
        {word_.data(), word_size_}, [this](std::u16string_view form) { return rules_->find_word(form); },
        [this](std::u16string_view units, std::string& out) { out += spelling_of_units(units); }, translation);
    out_.put_bytes(translation);
}

// The same for a word that begins with a number sign or is a directive's
// word, as end_number_sign_word tells.
__attribute__((noinline)) void scanner::end_hash_word(char16_t next) {
    const auto translate = [this](std::u16string_view word, std::string& out) {
        if (const std::string* value = rules_->find_word(word)) {
            out += *value;
            return true;
        }
        return translate_unmatched(
            word, [this](std::u16string_view form) { return rules_->find_word(form); },
            [this](std::u16string_view units, std::string& spelled) { spelled += spelling_of_units(units); }, out);
    };
    std::string translation;
    state_ = end_number_sign_word({word_.data(), word_size_}, directive_word_, hash_begins_line_, next, translate,
                                  translation);
    out_.put_bytes(translation);
    directive_word_ = false;
}

// The units of a word through their character rules, or else in the output encoding.
inline std::string scanner::spelling_of_units(std::u16string_view units) const {
    std::string spelled;
    std::string_view value;
    for (const char16_t unit : units) {
        if (rules_->find_char(unit, value))
            spelled += value;
        else
            encoder_->append_unit(unit, spelled);
    }
    return spelled;
}

}  // namespace
}  // namespace xlatsrc
