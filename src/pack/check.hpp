// The checks of a definition file: every rule that can never apply, that
// will surprise the people who use it, or that a load would stop at, as
// diagnostics in the compilers' form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_file.hpp"

namespace xlatsrc {

enum class severity { note, warning, error };

struct diagnostic {
    std::size_t line;  // 0: about the file as a whole
    severity level;
    std::string text;
};

// The diagnostics of a pack that translates into C or C++, sorted by line
// (the notes on coverage last). Words are read as xlatsrc reads them under
// the locale that line 2 names, a UTF-8 one when it names none.
std::vector<diagnostic> check_pack(const pack_file& pack);

// "FILE:LINE: warning: TEXT", or "FILE: note: TEXT" for line 0.
std::string format_diagnostic(std::string_view file, const diagnostic& d);

}  // namespace xlatsrc
