// The preprocessor's output (-E) mapped back to the user's files: each line
// marker (`# 7 "path" 2`, `#line 7 "path"`) that names the mirror names the
// user's file instead; the text between them is the translation's.
#pragma once

#include <string>
#include <string_view>

#include "launcher/mirror_tree.hpp"

namespace xlatsrc {

// `text` with the paths of its line markers that are in `mirror` as the user spelled them.
std::string map_line_markers(std::string_view text, const mirror_tree& mirror);

}  // namespace xlatsrc
