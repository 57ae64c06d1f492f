// Text of a definition file as the diagnostics show it.
#pragma once

#include <string>
#include <string_view>

namespace xlatsrc {

// "U+0041"; four hex digits at least.
std::string code_point_name(char32_t c);

// The controls that change the order in which an editor shows a line.
bool is_bidi_control(char16_t u);

// Text in quotes, with controls, bidirectional controls and lone surrogates
// shown as <U+XXXX>: echoed as they are, they would move or hide what the
// terminal shows.
std::string in_quotes(std::u16string_view text);

}  // namespace xlatsrc
