// The generated tables behind every single- and double-byte code page.
#pragma once

#include <span>
#include <string_view>

#include "text/encoding.hpp"

namespace xlatsrc {

// A charset name as POSIX locale names and users write it, and its code page.
struct charset_alias {
    std::string_view name;
    unsigned code_page;
};

// Every table-driven code page, in ascending code page order.
std::span<const encoding> table_code_pages();

// Charset names beyond the number forms ("1251", "CP1251", "windows-1251").
std::span<const charset_alias> charset_aliases();

}  // namespace xlatsrc
