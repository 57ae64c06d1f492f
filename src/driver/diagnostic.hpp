// Lines on standard error in the form compilers use,
// "xlatsrc: FILE:LINE:COLUMN: error: TEXT", leaving out what does not apply,
// so that editors and build tools find the place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "text/encoding.hpp"
#include "text/shown_on_terminal.hpp"

namespace xlatsrc {

struct diagnostic {
    std::string file;         // empty: the line concerns no one file
    std::uint64_t line = 0;   // from 1; 0: none
    std::uint64_t column = 0; // from 1; 0: none
    std::string text;         // what is wrong, where, and what to do
};

// Writes "xlatsrc: FILE:LINE:COLUMN: SEVERITY: TEXT" as one line and
// flushes; on a terminal with its controls escaped, as `console` encodes them.
inline void print_diagnostic(std::FILE* stream, const encoding& console, std::string_view severity,
                             const diagnostic& d) {
    std::string line = "xlatsrc: ";
    if (!d.file.empty()) {
        line += d.file;
        if (d.line != 0) {
            line += ':' + std::to_string(d.line);
            if (d.column != 0) line += ':' + std::to_string(d.column);
        }
        line += ": ";
    }
    line += severity;
    line += ": ";
    line += d.text;
    // The file name and the text carry the definition file's keys and
    // locale name, which must not act on the terminal.
    line = shown_on_terminal(platform::is_terminal(stream), line, console);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

// A failure of the run: what() is the console's fixed message, `where` the
// line for standard error.
class run_failure : public std::runtime_error {
public:
    run_failure(const char* message, diagnostic where)
        : std::runtime_error(message), where_(std::move(where)) {}
    const diagnostic& where() const { return where_; }

private:
    diagnostic where_;
};

}  // namespace xlatsrc
