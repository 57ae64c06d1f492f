// Dependency files written by the compiler for make and Ninja, mapped from
// the mirror back to the user's files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "launcher/mirror_tree.hpp"

namespace xlatsrc {

// `text` with each path of the mirror made the user's path again, and
// `definition_path` added to the first rule's prerequisites (and given a
// rule of its own when `phony_targets`, as -MP does for headers); nothing
// when `text` names nothing in the mirror (a file of another compile).
std::optional<std::string> map_dependencies(std::string_view text, const mirror_tree& mirror, const std::string& definition_path,
                             bool phony_targets);

}  // namespace xlatsrc
