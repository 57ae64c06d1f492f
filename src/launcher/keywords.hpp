// The words of C and C++ themselves (keywords and the names of the built-in
// types), which a compiler quotes when it describes a type or suggests a
// token, whether or not the user wrote that word there.
#pragma once

#include <string_view>

namespace xlatsrc {

// Whether `word` is a keyword of C or C++.
bool is_language_keyword(std::string_view word);

}  // namespace xlatsrc
