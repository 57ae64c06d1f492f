// A failure that says, beside the fixed message of the console, what was
// found and where, for a line on standard error.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace xlatsrc {

// what() is the console's fixed message; `detail` says what was wrong and what
// to do, at `line` and `column` (both from 1; 0 where they do not apply) of the
// file that the failing step reads.
class located_error : public std::runtime_error {
public:
    located_error(const char* message, std::string detail, std::size_t line = 0,
                  std::size_t column = 0)
        : std::runtime_error(message), detail_(std::move(detail)), line_(line), column_(column) {}

    const std::string& detail() const { return detail_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::string detail_;
    std::size_t line_;
    std::size_t column_;
};

}  // namespace xlatsrc
