// A failure that says, beside the fixed message of the console, what was
// found and where, for a line on standard error.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "text/message_text.hpp"

namespace xlatsrc {

// what() is the console's fixed message; `words` say what was wrong and what
// to do, at `line` and `column` (both from 1; 0 where they do not apply) of the
// file that the failing step reads.
class located_error : public std::runtime_error {
public:
    located_error(const char* message, message_text words, std::size_t line = 0, std::size_t column = 0)
        : std::runtime_error(message), words_(std::move(words)), detail_(words_.english()), line_(line),
          column_(column) {}

    // The words in English, and as the program that shows them translates them.
    const std::string& detail() const { return detail_; }
    const message_text& words() const { return words_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    message_text words_;
    std::string detail_;
    std::size_t line_;
    std::size_t column_;
};

}  // namespace xlatsrc
