#include "driver/definition_path.hpp"

namespace xlatsrc {

namespace {

bool is_absolute(std::string_view name, path_style style) {
    if (style == path_style::posix) return name.starts_with('/');
    // Rooted ("\x", "/x", "\\server\share") or on a drive ("C:\x", "C:x").
    return name.starts_with('\\') || name.starts_with('/') ||
           (name.size() >= 2 && name[1] == ':');
}

}  // namespace

std::string definition_path(std::string_view program, std::string_view name, path_style style) {
    if (is_absolute(name, style)) return std::string(name);
    const auto separator =
        program.find_last_of(style == path_style::posix ? std::string_view("\\/") : "\\");
    // A backslash at the very front leaves the name alone; a slash there is
    // the root directory, where the program then lives.
    if (separator == std::string_view::npos || (separator == 0 && program[0] == '\\'))
        return std::string(name);
    std::string path(program.substr(0, separator + 1));
    path += name;
    return path;
}

}  // namespace xlatsrc
