// The optimised scanner against a plain walk of the transition table and of
// the rule tables, one unit at a time, on random inputs: blocks, runs, the
// word index and the output buffer must never change a result.
#include <gtest/gtest.h>

#include <random>

#include "tables/rule_index.hpp"
#include "translate/scan_state.hpp"
#include "translate/scanner.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {
namespace {

// The translation of a word by walking the tables from the front.
void reference_word(std::u16string_view word, const char_table& chars, const word_table& words,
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

std::string reference_scan(std::u16string input, const char_table& chars, const word_table& words,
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
        reference_word(word, chars, words, encoder, out);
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

// Units that steer the scanner, and characters that exercise the classes,
// the rules, the pairing of surrogates and the conversion.
const std::u16string alphabet = u"aqцелЦé#/*\"'\\\r\n _1\u0301\u20AC\U0001F600";

std::u16string random_text(std::mt19937& random, std::size_t length) {
    std::u16string text;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size());
    while (text.size() < length) {
        const std::size_t i = pick(random);
        if (i == alphabet.size()) {
            text.push_back(u'\0');
        } else if (is_high_surrogate(alphabet[i])) {
            text += alphabet.substr(i, 2);
        } else if (!is_low_surrogate(alphabet[i])) {
            text.push_back(alphabet[i]);
        }
    }
    return text;
}

TEST(scanner_differential, agrees_with_a_plain_walk_of_the_tables) {
    const char_table chars = {{u'ц', "c"}, {u'е', "e"}, {u'е', "E"}, {u'#', "%"}, {u'q', "kw"},
                              {u'л', "a_very_long_replacement_value"}};
    const word_table words = {{u"цел", "int"}, {u"цел", "long"}, {u"#ц", "#if"},
                              {std::u16string(u"ле\0x", 4), "le"}, {u"ae\u0301", "ae!"}};
    const rule_index rules(chars, words);
    const struct {
        const char* name;
        locale_info locale;
    } outputs[] = {{"utf8", {"C.UTF-8", &utf8_encoding()}}, {"c", {"C", &c_encoding()}}};

    std::mt19937 random(20261218);
    for (const auto& output : outputs) {
        const narrow_encoder encoder(*output.locale.enc);
        const char_classes classes(output.locale);
        for (int round = 0; round < 400; ++round) {
            const std::size_t length = round < 395 ? round % 60 : 150000;
            const std::u16string text = random_text(random, length);
            // The input in UTF-8, its zero units as zero bytes (which the
            // conversion would leave out).
            std::string input;
            const narrow_encoder utf8(utf8_encoding());
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == 0)
                    input.push_back('\0');
                else if (is_high_surrogate(text[i]))
                    utf8.append(text.substr(i++, 2), input);
                else
                    utf8.append_unit(text[i], input);
            }
            memory_source source(input);
            unit_reader reader(source, utf8_encoding());
            memory_sink sink;
            scan_source(reader, sink, rules, classes, encoder);
            ASSERT_EQ(sink.bytes(), reference_scan(text, chars, words, encoder, classes))
                << output.name << " round " << round;
        }
    }
}

}  // namespace
}  // namespace xlatsrc
