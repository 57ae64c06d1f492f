// Where the definition file is looked for: beside the program.
#pragma once

#include <string>
#include <string_view>

namespace xlatsrc {

enum class path_style { posix, windows };

// The definition name joined to the directory of the program path (up to its
// last separator: the backslash, and on POSIX the slash too); the name alone
// when the program path has no directory part, or its only separator is a
// backslash as its first character. An absolute name is used as it stands.
std::string definition_path(std::string_view program, std::string_view name, path_style style);

#ifdef _WIN32
inline constexpr path_style native_path_style = path_style::windows;
#else
inline constexpr path_style native_path_style = path_style::posix;
#endif

}  // namespace xlatsrc
