// File names as the console lines show them. A terminal acts on the control
// characters it is sent: an escape sequence in a name could retitle or clear
// it, a line break could forge a console line. Where standard output is a
// terminal, those characters are shown escaped, as ls shows them; elsewhere
// (build logs, pipes) a name is printed as given, byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "text/encoding.hpp"

namespace xlatsrc {

// `name` with each control character written out: \a \b \t \n \v \f \r by
// their letters, every other one as a backslash and three octal digits per
// byte. Control characters are the units below 0x20, 0x7F and 0x80-0x9F as
// `console` encodes them; a double-byte code page's trail bytes are never
// taken for one.
std::string escaped_controls(std::string_view name, const encoding& console);

// Shows names on one console: escaped where it is a terminal.
class console_names {
public:
    console_names(bool terminal, const encoding& console) : terminal_(terminal), console_(&console) {}
    std::string operator()(std::string_view name) const {
        return terminal_ ? escaped_controls(name, *console_) : std::string(name);
    }

private:
    bool terminal_;
    const encoding* console_;
};

}  // namespace xlatsrc
