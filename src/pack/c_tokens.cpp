#include "pack/c_tokens.hpp"

#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

bool is_ascii_letter(char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); }
bool is_digit(char16_t u) { return u >= '0' && u <= '9'; }

// The characters that are punctuators alone; every longer punctuator is
// made of them, so a run of them is always tokens.
bool is_punctuator(char16_t u) {
    return std::u16string_view(u"[](){}.&*+-~!/%<>^|?:;=,#").find(u) != std::u16string_view::npos;
}

// A unit of a surrogate pair at `i` counts as one identifier character.
std::size_t identifier_length(std::u16string_view text, std::size_t i, const char_classes& classes) {
    if (is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) return 2;
    return is_identifier_unit(text[i], classes) ? 1 : 0;
}

// The end of the literal whose opening quote is at `quote`, or npos.
std::size_t end_of_literal(std::u16string_view text, std::size_t quote) {
    const char16_t delimiter = text[quote];
    for (std::size_t i = quote + 1; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == delimiter) {
            return i + 1;
        }
    }
    return std::u16string_view::npos;
}

// The end of a raw string literal R"d(...)d" whose quote is at `quote`, or npos.
std::size_t end_of_raw_literal(std::u16string_view text, std::size_t quote) {
    const std::size_t open = text.find(u'(', quote + 1);
    if (open == std::u16string_view::npos || open - quote - 1 > 16) return std::u16string_view::npos;
    std::u16string closing(1, u')');
    closing += text.substr(quote + 1, open - quote - 1);
    closing += u'"';
    const std::size_t close = text.find(closing, open + 1);
    return close == std::u16string_view::npos ? close : close + closing.size();
}

}  // namespace

bool is_identifier_unit(char16_t unit, const char_classes& classes) {
    if (unit < 0x80) return is_ascii_letter(unit) || is_digit(unit) || unit == u'_';
    // The zero-width joiners go on our words, but no compiler's identifiers.
    return classes.is_letter_or_digit(unit) && unit != 0x200C && unit != 0x200D;
}

std::optional<std::size_t> first_non_token(std::u16string_view text, const char_classes& classes) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t u = text[i];
        if (u == u' ' || u == u'\t') {
            ++i;
        } else if (is_digit(u) || (u == u'.' && i + 1 < text.size() && is_digit(text[i + 1]))) {
            // A preprocessing number: digits, letters, `.`, exponent signs, digit separators.
            for (++i; i < text.size(); ++i) {
                const char16_t c = text[i];
                const char16_t before = text[i - 1];
                const bool sign = (c == u'+' || c == u'-') &&
                                  (before == u'e' || before == u'E' || before == u'p' || before == u'P');
                const bool separator = c == u'\'' && i + 1 < text.size() &&
                                       (is_digit(text[i + 1]) || is_ascii_letter(text[i + 1]));
                if (!(is_ascii_letter(c) || is_digit(c) || c == u'_' || c == u'.' || sign || separator)) break;
            }
        } else if (u == u'"' || u == u'\'') {
            const std::size_t end = end_of_literal(text, i);
            if (end == std::u16string_view::npos) return i;
            i = end;
        } else if (u == u'/' && i + 1 < text.size() && (text[i + 1] == u'/' || text[i + 1] == u'*')) {
            return i;  // would open a comment in the output
        } else if (is_punctuator(u)) {
            ++i;
        } else if (std::size_t length = identifier_length(text, i, classes); length && !is_digit(u)) {
            const std::size_t start = i;
            while (i < text.size() && (length = identifier_length(text, i, classes)) != 0) i += length;
            // An encoding prefix directly before a quote makes one literal.
            const std::u16string_view word = text.substr(start, i - start);
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
                const bool raw = text[i] == u'"' && (word == u"R" || word == u"u8R" || word == u"uR" ||
                                                     word == u"UR" || word == u"LR");
                const bool prefix = word == u"u8" || word == u"u" || word == u"U" || word == u"L";
                if (raw || prefix) {
                    const std::size_t end = raw ? end_of_raw_literal(text, i) : end_of_literal(text, i);
                    if (end == std::u16string_view::npos) return start;
                    i = end;
                }
            }
        } else {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace xlatsrc
