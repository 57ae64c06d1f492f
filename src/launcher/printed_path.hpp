// A path of the mirror as a compiler prints it. On Windows one file has many
// spellings: the drive letter in either case, '\\' or '/' between names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/definition_path.hpp"

namespace xlatsrc {

// `path` with '/' between its names, as the mirror holds its paths (on
// Windows each '\\' turned; elsewhere `path` unchanged).
std::string with_forward_slashes(std::string_view path, path_style style);

// Where `prefix`, a path held with '/' between its names, next begins in
// `text` from `from` on, as `style`'s compilers may print it; npos where it
// does not.
std::size_t find_printed(std::string_view text, std::string_view prefix, std::size_t from, path_style style);

// `printed`, which begins with `prefix` as find_printed matches it, in the
// mirror's spelling: `prefix` itself, then the rest with forward slashes.
std::string held_spelling(std::string_view printed, std::string_view prefix, path_style style);

}  // namespace xlatsrc
