// Our text (file names, keys, values, locale names) as a terminal is to
// show it. A terminal acts on the control characters it is sent: an escape
// sequence could retitle or clear it, or erase a line that was printed, a
// line break could forge a line, a bidirectional override could reorder
// one. Where a line goes to a terminal, those characters are written out as
// ls writes them; elsewhere (build logs, pipes) text is printed byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "text/encoding.hpp"

namespace xlatsrc {

// `text` with each control character written out: \a \b \t \n \v \f \r by
// their letters, every other one as a backslash and three octal digits per
// byte. Control characters are the units below 0x20, 0x7F and 0x80-0x9F as
// `console` encodes them, and in UTF-8 the bidirectional embeddings,
// overrides and isolates (U+202A-U+202E, U+2066-U+2069); a double-byte code
// page's trail bytes are never taken for one.
std::string escaped_controls(std::string_view text, const encoding& console);

// `text` escaped when `terminal`, else as it is.
inline std::string shown_on_terminal(bool terminal, std::string_view text, const encoding& console) {
    return terminal ? escaped_controls(text, console) : std::string(text);
}

}  // namespace xlatsrc
