// Where the definition file is looked for: beside the program, then in the
// data directory of the installation the program belongs to, then in the
// current directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace xlatsrc {

enum class path_style { posix, windows };

// The definition name joined to the directory of the program path (up to its
// last separator: the backslash, and on POSIX the slash too); the name alone
// when the program path has no directory part, or its only separator is a
// backslash as its first character. An absolute name is used as it stands.
std::string definition_path(std::string_view program, std::string_view name, path_style style);

// `name` in the installed data directory, `<prefix>/share/xlatsrc/`, of a
// program whose own file is `executable` (`<prefix>/bin/xlatsrc`): the
// executable's directory, then "../share/xlatsrc/". Nothing when
// `executable` has no directory part.
std::optional<std::string> installed_definition_path(std::string_view executable,
                                                     std::string_view name, path_style style);

// The paths to try for the definition name, in order: `definition_path`, and
// for a relative name also `installed_definition_path` of `executable` (the
// running program's own file, when the system can tell it), then the name
// itself, relative to the current directory. No path is listed twice.
std::vector<std::string> definition_candidates(std::string_view program, std::string_view name,
                                               const std::optional<std::string>& executable,
                                               path_style style);

// The places for a definition file that a user names as any other file
// argument of a compiler (the launcher's --def, XLATSRC_DEF, the pack
// tool's operands): `name` itself, relative to the current directory,
// then, for a relative name, the installed packs (`definition_candidates`
// without the current directory).
std::vector<std::string> named_definition_candidates(std::string_view program, std::string_view name,
                                                     const std::optional<std::string>& executable,
                                                     path_style style);

// The pack that a source's name asks for, as the editors read it:
// "de.def" for "hallo.de.c" or "lib/util.de.hpp" (NAME.LANG.EXT, EXT a C or
// C++ source or header extension, LANG two or three lowercase letters);
// nothing for any other name.
std::optional<std::string> pack_named_by(std::string_view source, path_style style);

inline constexpr path_style native_path_style = platform::windows_paths ? path_style::windows : path_style::posix;

}  // namespace xlatsrc
