// The #include lines of a translated file, and the header names it may
// include through a macro.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

struct include_directive {
    std::string name;  // as written between the quotes or angle brackets
    bool quoted;
    std::size_t line = 0;         // from 0
    std::size_t name_offset = 0;  // of the name in its line, in bytes
};

// Every `#include`, `#include_next` and `#import` line of `text` that names
// its file directly (not through a macro), in order.
std::vector<include_directive> find_includes(std::string_view text);

// The header names that `text` may include by another way than naming them
// on an #include line: each operand of __has_include, and each macro whose
// whole value is a header name (`#define CONFIG "config.h"`), for
// `#include CONFIG`.
std::vector<include_directive> find_possible_includes(std::string_view text);

}  // namespace xlatsrc
