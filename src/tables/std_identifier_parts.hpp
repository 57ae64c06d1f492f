// The ordinary words that the names of the C and C++ standard headers are
// made of between underscores (integral_constant: integral, constant).
#pragma once

#include <span>
#include <string_view>

namespace xlatsrc {

// The words, sorted, each once.
std::span<const std::string_view> std_identifier_parts();

}  // namespace xlatsrc
