/*
 * Joins arguments into one command line, quoting those that are empty or hold whitespace or a
 * quote.
 */
#include "platform/windows_command_line.hpp"

namespace xlatsrc::platform {

namespace {

void append_quoted(std::string& line, const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += arg;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Two backslashes before a quote become five, the last escaping the quote; before any
        // other character they stay two.
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    // Doubled so that the closing quote is not taken as escaped.
    line.append(2 * backslashes, '\\');
    line += '"';
}

}  // namespace

std::string windows_command_line(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty()) line += ' ';
        append_quoted(line, arg);
    }
    return line;
}

}  // namespace xlatsrc::platform
