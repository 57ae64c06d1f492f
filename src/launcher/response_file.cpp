#include "launcher/response_file.hpp"

#include <string_view>

namespace xlatsrc {

namespace {

// Well below the system's limit, which the environment shares.
constexpr std::size_t command_line_bound = std::size_t{128} << 10;

}  // namespace

bool exceeds_command_line(const std::vector<std::string>& args) {
    std::size_t size = 0;
    for (const std::string& arg : args) size += arg.size() + 1 + sizeof(char*);
    return size > command_line_bound;
}

std::string response_file_text(std::span<const std::string> args) {
    std::string text;
    for (const std::string& arg : args) {
        if (arg.empty()) text += "\"\"";
        for (const char c : arg) {
            if (std::string_view(" \t\n\r\v\f'\"\\").find(c) != std::string_view::npos) text += '\\';
            text += c;
        }
        text += '\n';
    }
    return text;
}

}  // namespace xlatsrc
