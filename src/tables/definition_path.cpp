#include "tables/definition_path.hpp"

#include <algorithm>
#include <array>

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

std::optional<std::string> installed_definition_path(std::string_view executable,
                                                     std::string_view name, path_style style) {
    // The system reports the executable's path with its own separators; a
    // Windows path may carry forward slashes too, a POSIX one never a
    // backslash as a separator.
    const auto separator =
        executable.find_last_of(style == path_style::posix ? std::string_view("/") : "\\/");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view sep = style == path_style::posix ? "/" : "\\";
    std::string path(executable.substr(0, separator + 1));
    for (const std::string_view part : {"..", "share", "xlatsrc"}) {
        path += part;
        path += sep;
    }
    path += name;
    return path;
}

std::vector<std::string> definition_candidates(std::string_view program, std::string_view name,
                                               const std::optional<std::string>& executable,
                                               path_style style) {
    std::vector<std::string> paths{definition_path(program, name, style)};
    if (is_absolute(name, style)) return paths;
    if (executable)
        if (auto installed = installed_definition_path(*executable, name, style))
            paths.push_back(std::move(*installed));
    // A program started by an absolute path (as build tools do) finds a
    // relative name of the current directory too, after its own places.
    if (std::find(paths.begin(), paths.end(), name) == paths.end()) paths.emplace_back(name);
    return paths;
}

std::vector<std::string> named_definition_candidates(std::string_view program, std::string_view name,
                                                     const std::optional<std::string>& executable,
                                                     path_style style) {
    std::vector<std::string> paths{std::string(name)};
    if (is_absolute(name, style)) return paths;
    for (std::string& path : definition_candidates(program, name, executable, style))
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
    return paths;
}

std::optional<std::string> pack_named_by(std::string_view source, path_style style) {
    static constexpr std::array extensions = {"c", "h", "cc", "cp", "cxx", "cpp", "c++", "C", "hh", "hpp", "hxx", "h++"};
    const auto separator = source.find_last_of(style == path_style::posix ? std::string_view("/") : "\\/");
    const std::string_view file = separator == std::string_view::npos ? source : source.substr(separator + 1);
    const auto last_dot = file.rfind('.');
    if (last_dot == std::string_view::npos || last_dot == 0) return std::nullopt;
    const std::string_view extension = file.substr(last_dot + 1);
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) return std::nullopt;
    const auto dot = file.rfind('.', last_dot - 1);
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view lang = file.substr(dot + 1, last_dot - dot - 1);
    if (lang.size() < 2 || lang.size() > 3 ||
        !std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return std::nullopt;
    return std::string(lang) + ".def";
}

}  // namespace xlatsrc
