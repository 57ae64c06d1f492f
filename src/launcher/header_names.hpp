// The header names of a translation: a name in angle brackets is made of
// words, which the translation translates, but a header of the user's that
// exists under the name the user wrote is the one the user means.
#pragma once

#include <functional>
#include <string_view>

#include "launcher/mirror_tree.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

// Gives each `#include <...>` of `file`'s translation the name the user
// wrote where `is_users_header` finds a header of the user's under it,
// keeping its trace and output lines true; `encoder` wrote the translation.
void keep_native_header_names(translated_file& file, const narrow_encoder& encoder,
                              const std::function<bool(std::string_view)>& is_users_header);

}  // namespace xlatsrc
