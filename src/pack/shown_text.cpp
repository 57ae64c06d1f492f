/*
 * Makes a definition file's text visible in messages: runs of ordinary units are converted to
 * UTF-8 together, and units that would not show as themselves are replaced by their code point
 * names.
 */
#include "pack/shown_text.hpp"

#include <cstdio>

#include "pack/pack_file.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

std::string code_point_name(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

bool is_bidi_control(char16_t u) {
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

std::string in_quotes(std::u16string_view text) {
    std::string out = "'";
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A complete pair is stepped over and stays in the run, so only a lone surrogate reaches
        // the test below.
        const bool pair = is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1]);
        if (pair) {
            ++i;
            continue;
        }
        if (u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0) && !is_bidi_control(u) && !is_surrogate(u)) continue;
        // The run before the unit goes out first: a, tab, b gives 'a<U+0009>b'.
        out += utf8_of(text.substr(start, i - start)) + "<" + code_point_name(u) + ">";
        start = i + 1;
    }
    return out + utf8_of(text.substr(start)) + "'";
}

}  // namespace xlatsrc
