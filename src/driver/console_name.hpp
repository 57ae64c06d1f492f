// File names as the console lines show them: escaped where the console is a
// terminal (text/shown_on_terminal.hpp), as given elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "text/encoding.hpp"
#include "text/shown_on_terminal.hpp"

namespace xlatsrc {

// Shows names on one console: escaped where it is a terminal.
class console_names {
public:
    console_names(bool terminal, const encoding& console) : terminal_(terminal), console_(&console) {}
    std::string operator()(std::string_view name) const { return shown_on_terminal(terminal_, name, *console_); }

private:
    bool terminal_;
    const encoding* console_;
};

}  // namespace xlatsrc
