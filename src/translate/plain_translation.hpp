// The translation in its plain form, for checking the scanner against:
// the whole input decoded at once, the transition table walked one unit at
// a time, and each word translated by one of two plain forms: walking the
// rule tables from the front, or asking their index.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/rule_index.hpp"
#include "tables/rules.hpp"
#include "text/char_class.hpp"
#include "text/decoder.hpp"
#include "text/narrow.hpp"
#include "text/utf16.hpp"
#include "translate/scan_state.hpp"

namespace xlatsrc::test {

// The translation of a word by walking the tables from the front.
inline void reference_word(std::u16string_view word, const char_table& chars, const word_table& words,
                    const narrow_encoder& encoder, std::string& out) {
    for (const word_rule& rule : words) {
        const std::u16string_view key = std::u16string_view(rule.key).substr(0, rule.key.find(u'\0'));
        if (key == word) {
            out += rule.value;
            return;
        }
    }
    for (const char16_t unit : word) {
        bool named = false;
        for (const char_rule& rule : chars)
            if (rule.unit == unit) {
                out += rule.value;
                named = true;
            }
        if (!named) encoder.append_unit(unit, out);
    }
}

// The same through the index: the value of the word's first word rule, or
// else each unit through all its character rules, or in the output
// encoding where none names it.
inline void indexed_word(std::u16string_view word, const rule_index& rules,
                         const narrow_encoder& encoder, std::string& out) {
    if (const std::string* value = rules.find_word(word)) {
        out += *value;
        return;
    }
    std::string_view value;
    for (const char16_t unit : word) {
        if (rules.find_char(unit, value))
            out += value;
        else
            encoder.append_unit(unit, out);
    }
}

// The translation of decoded `input` by the scanner's state table taken
// literally, one unit at a time, with the supplied space at the end; each
// word through translate_word(word, out).
template <class Translate_word>
std::string reference_scan(std::u16string input, Translate_word translate_word,
                           const narrow_encoder& encoder, const char_classes& classes) {
    std::string out;
    char16_t pending_high = 0;
    const auto write = [&](char16_t unit) {
        if (pending_high != 0) {
            const char16_t high = pending_high;
            pending_high = 0;
            if (is_low_surrogate(unit)) {
                encoder.append(std::u16string{high, unit}, out);
                return;
            }
            out += '?';
        }
        if (is_high_surrogate(unit))
            pending_high = unit;
        else
            encoder.append_unit(unit, out);
    };
    std::u16string word;
    const auto flush = [&] {
        if (pending_high != 0) {
            out += '?';
            pending_high = 0;
        }
        translate_word(std::u16string_view(word), out);
    };
    scan_state state = scan_state::in_code;
    input.push_back(u' ');
    for (const char16_t unit : input) {
        if (state == scan_state::after_slash) {
            if (unit == u'*' || unit == u'/') {
                write(unit);
                state = unit == u'*' ? scan_state::in_block_comment : scan_state::in_line_comment;
                continue;
            }
            state = scan_state::in_code;
        } else if (state == scan_state::in_word) {
            if (classes.is_letter_or_digit(unit)) {
                word.push_back(unit);
                continue;
            }
            flush();
            state = scan_state::in_code;
        }
        switch (state) {
        case scan_state::in_code:
            if (unit == u'#' || classes.is_letter(unit)) {
                word.assign(1, unit);
                state = scan_state::in_word;
                continue;
            }
            if (unit == u'"') state = scan_state::in_string;
            if (unit == u'\'') state = scan_state::in_char;
            if (unit == u'/') state = scan_state::after_slash;
            break;
        case scan_state::in_block_comment:
            if (unit == u'*') state = scan_state::block_comment_star;
            break;
        case scan_state::block_comment_star:
            state = unit == u'/'   ? scan_state::in_code
                    : unit == u'*' ? scan_state::block_comment_star
                                   : scan_state::in_block_comment;
            break;
        case scan_state::in_line_comment:
            if (unit == u'\r' || unit == u'\n') state = scan_state::in_code;
            break;
        case scan_state::in_string:
            if (unit == u'"') state = scan_state::in_code;
            if (unit == u'\\') state = scan_state::string_escape;
            break;
        case scan_state::string_escape:
            state = scan_state::in_string;
            break;
        case scan_state::in_char:
            if (unit == u'\'') state = scan_state::in_code;
            if (unit == u'\\') state = scan_state::char_escape;
            break;
        case scan_state::char_escape:
            state = scan_state::in_char;
            break;
        case scan_state::after_slash:
        case scan_state::in_word:
            break;
        }
        write(unit);
    }
    if (pending_high != 0) out += '?';
    return out;
}

// The reference's view of the input: all its units at once, or nothing
// where it holds a byte sequence that is no character.
inline std::optional<std::u16string> decode_whole(const encoding& enc, std::string_view bytes) {
    input_decoder decoder(enc);
    std::u16string units(bytes.size() + input_decoder::extra_units, u'\0');
    const auto result = decoder.decode(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, units.data());
    if (!result.valid || !decoder.at_boundary()) return std::nullopt;
    units.resize(result.units);
    return units;
}

// The output for `bytes` in `input_encoding`, or nothing where they cannot
// be read.
template <class Translate_word>
std::optional<std::string> reference_translation(const encoding& input_encoding, std::string_view bytes,
                                                 Translate_word translate_word,
                                                 const narrow_encoder& encoder,
                                                 const char_classes& classes) {
    const auto units = decode_whole(input_encoding, bytes);
    if (!units) return std::nullopt;
    return reference_scan(*units, translate_word, encoder, classes);
}

}  // namespace xlatsrc::test
