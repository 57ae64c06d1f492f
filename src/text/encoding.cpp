#include "text/encoding.hpp"

#include <algorithm>

#include "text/ascii.hpp"
#include "text/code_page_tables.hpp"

namespace xlatsrc {

namespace {

constexpr encoding c_instance{0, encoding_kind::c, "C"};
constexpr encoding utf8_instance{65001, encoding_kind::utf8, "UTF-8"};

// Strips one of the prefixes that only restate "this is a code page number".
std::string_view strip_code_page_prefix(std::string_view name) {
    for (std::string_view prefix : {"windows-", "windows", "cp-", "cp", "ibm-", "ibm"})
        if (istarts_with(name, prefix)) return name.substr(prefix.size());
    return name;
}

}  // namespace

const encoding& c_encoding() { return c_instance; }
const encoding& utf8_encoding() { return utf8_instance; }

const encoding* find_code_page(unsigned number) {
    if (number == 0) return &c_instance;
    if (number == 65001) return &utf8_instance;
    const auto pages = table_code_pages();
    const auto it = std::lower_bound(pages.begin(), pages.end(), number,
                                     [](const encoding& e, unsigned n) { return e.code_page < n; });
    return it != pages.end() && it->code_page == number ? &*it : nullptr;
}

const encoding* find_charset(std::string_view name) {
    if (iequals(name, "UTF-8") || iequals(name, "UTF8")) return &utf8_instance;
    for (const charset_alias& alias : charset_aliases())
        if (iequals(name, alias.name)) return find_code_page(alias.code_page);
    // A bare number is a code page, but never 0: "C" is a locale, not a charset.
    if (const auto number = parse_small_number(strip_code_page_prefix(name)); number && *number != 0)
        return find_code_page(*number);
    return nullptr;
}

}  // namespace xlatsrc
