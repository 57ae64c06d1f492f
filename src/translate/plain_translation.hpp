// The translation in its plain form: the whole input decoded at once, the
// scanner's transition table walked one unit at a time, and each word
// translated by one of two plain forms: walking the rule tables from the
// front, or asking their index. The tests check the scanner against it; the
// compiler launcher uses it for the word trace, which tells where each word
// of the output came from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tables/rule_index.hpp"
#include "tables/rules.hpp"
#include "text/char_class.hpp"
#include "text/decoder.hpp"
#include "text/narrow.hpp"
#include "text/utf16.hpp"
#include "translate/lexical_rules.hpp"
#include "translate/scan_state.hpp"
#include "translate/source_context.hpp"

namespace xlatsrc {

// One word of the source text: where it stood in the decoded input and where
// its translation stands in the output.
struct traced_word {
    std::size_t input_offset;   // of its first unit
    std::size_t input_size;     // in units
    std::size_t output_offset;  // in bytes
    std::size_t output_size;    // in bytes
};

// The decoded input and its words in order, which map positions of the
// output back to the input: between two words, each unit of the input is
// written as that unit in the output encoding.
struct word_trace {
    std::u16string input;
    std::vector<traced_word> words;

    std::u16string_view spelling(const traced_word& word) const {
        return std::u16string_view(input).substr(word.input_offset, word.input_size);
    }
};

// The translation of a word by walking the tables from the front, for the
// word and, where it matches no key, its typed form (translate_unmatched);
// whether a word rule named it.
bool plain_word_by_tables(std::u16string_view word, const char_table& chars, const word_table& words,
                          const narrow_encoder& encoder, std::string& out);

// The same through the index: the value of the word's first word rule, or
// of its typed form's, or else each unit through all its character rules,
// or in the output encoding where none names it.
bool plain_word(std::u16string_view word, const rule_index& rules, const narrow_encoder& encoder,
                std::string& out);

// The translation of decoded `input` by the scanner's lexical rules
// (lexical_rules.hpp) taken literally, one unit at a time, with the supplied
// space at the end; each word through translate_word(word, out), which tells
// whether a word rule named it, and recorded in `trace` when there is one.
// A number sign and the word after it are translated as
// end_number_sign_word tells; any other word is only translated.
template <class Translate_word>
std::string plain_scan(std::u16string input, Translate_word translate_word,
                       const narrow_encoder& encoder, const char_classes& classes,
                       word_trace* trace = nullptr) {
    static_assert(std::is_same_v<std::invoke_result_t<Translate_word&, std::u16string_view, std::string&>, bool>,
                  "translate_word tells whether a word rule named the word");
    std::string out;
    std::size_t position = 0;  // of the unit after the one being read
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
    bool directive_word = false;    // the word follows a number sign that begins a line, and blanks
    bool hash_begins_line = false;  // the last number sign in source text began its line
    number_reader numbers;
    line_start_reader line_start;
    raw_string_end raw;
    // Writes the word's translation; returns the state after it, where
    // `next`, the unit that ended it, is handled.
    const auto flush = [&](char16_t next) {
        if (pending_high != 0) {
            out += '?';
            pending_high = 0;
        }
        const std::size_t output_offset = out.size();
        scan_state after = scan_state::in_code;
        if (directive_word || word[0] == u'#')
            after = end_number_sign_word(word, directive_word, hash_begins_line, next, translate_word, out);
        else
            translate_word(std::u16string_view(word), out);
        if (trace != nullptr)
            trace->words.push_back({position - 1 - word.size(), word.size(), output_offset,
                                    out.size() - output_offset});
        directive_word = false;
        return after;
    };
    scan_state state = scan_state::in_code;
    input.push_back(u' ');
    for (std::size_t index = 0; index < input.size(); ++index) {
        const char16_t unit = input[index];
        const units_before<char16_t> before(input.data() + index, index);
        const bool blanks_before = line_start.blanks_only();
        line_start.step(unit);
        ++position;
        if (state == scan_state::after_slash) {
            if (unit == u'*' || unit == u'/') {
                write(unit);
                state = unit == u'*' ? scan_state::in_block_comment : scan_state::in_line_comment;
                numbers.reset();
                continue;
            }
            state = scan_state::in_code;
        } else if (state == scan_state::in_word) {
            if (goes_on_word(unit, classes) && (word != u"#" || number_sign_joins_word(hash_begins_line))) {
                word.push_back(unit);
                numbers.step(unit);
                continue;
            }
            state = flush(unit);
            if (state == scan_state::in_line_comment) numbers.reset();
        }
        // Source text goes through the number reader, but for a quote,
        // which the reader tells about first.
        const bool quote = unit == u'"' || unit == u'\'';
        if ((state == scan_state::in_code || state == scan_state::directive_blanks) && !quote) numbers.step(unit);
        switch (state) {
        case scan_state::directive_blanks:
            if (is_blank(unit)) break;
            if (begins_directive_word(unit, classes)) {
                word.assign(1, unit);
                directive_word = true;
                state = scan_state::in_word;
                continue;
            }
            state = scan_state::in_code;
            [[fallthrough]];
        case scan_state::in_code:
            if (begins_word(unit, classes)) {
                if (unit == u'#') hash_begins_line = blanks_before;
                word.assign(1, unit);
                state = scan_state::in_word;
                continue;
            }
            if (quote) {
                const bool beside_other_digits =
                    unit == u'\'' && separates_other_digits(numbers, static_cast<char16_t>(before[1]), input[index + 1]);
                state = state_after_quote(unit, before, numbers, input[index + 1], beside_other_digits);
                if (state == scan_state::in_code)
                    numbers = number_reader::after_separator();
                else
                    numbers.reset();
                if (state == scan_state::raw_delimiter) raw.open();
            }
            if (unit == u'/') state = scan_state::after_slash;
            break;
        case scan_state::raw_delimiter:
        case scan_state::in_raw_string:
            state = raw.step(state, unit);
            break;
        case scan_state::after_slash:
        case scan_state::in_word:
            break;
        default:
            state = next_state(state, unit);
            break;
        }
        write(unit);
    }
    if (pending_high != 0) out += '?';
    return out;
}

// The plain translation's view of the input: all its units at once, or
// nothing where it holds a byte sequence that is no character.
std::optional<std::u16string> decode_whole(const encoding& enc, std::string_view bytes);

// The same, throwing unreadable_text where it would give nothing.
std::u16string decode_text(const encoding& enc, std::string_view bytes);

// The output for `bytes` in `input_encoding`, or nothing where they cannot
// be read; the words recorded in `trace` when there is one.
template <class Translate_word>
std::optional<std::string> plain_translation(const encoding& input_encoding, std::string_view bytes,
                                             Translate_word translate_word,
                                             const narrow_encoder& encoder,
                                             const char_classes& classes,
                                             word_trace* trace = nullptr) {
    auto units = decode_whole(input_encoding, bytes);
    if (!units) return std::nullopt;
    if (trace != nullptr) trace->input = *units;
    return plain_scan(std::move(*units), translate_word, encoder, classes, trace);
}

// The translation of decoded `input` with each word through the index of
// `rules`: the output that scan_source writes.
std::string plain_translation_of_units(std::u16string input, const rule_index& rules,
                                       const narrow_encoder& encoder, const char_classes& classes,
                                       word_trace* trace = nullptr);

// The same with each word through the index of `rules`: the output that
// scan_source writes.
std::optional<std::string> plain_translation(const encoding& input_encoding, std::string_view bytes,
                                             const rule_index& rules, const narrow_encoder& encoder,
                                             const char_classes& classes,
                                             word_trace* trace = nullptr);

}  // namespace xlatsrc
