// The #include lines of a translated file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

struct include_directive {
    std::string name;  // as written between the quotes or angle brackets
    bool quoted;
};

// Every `#include`, `#include_next` and `#import` line of `text` that names
// its file directly (not through a macro), in order.
std::vector<include_directive> find_includes(std::string_view text);

}  // namespace xlatsrc
