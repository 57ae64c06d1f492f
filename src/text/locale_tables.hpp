// The generated tables behind locale names: languages, countries and the
// code pages that Windows gives each language.
#pragma once

#include <span>
#include <string_view>

namespace xlatsrc {

// A further name of a language; some name the language as one country writes
// it ("eng" is English in the United Kingdom).
struct language_alias {
    std::string_view name;
    std::string_view country_iso;  // empty: the name implies no country
};

struct language_entry {
    std::string_view english;  // "Russian"
    std::string_view abbrev;   // Windows three-letter abbreviation, "rus"; may be empty
    std::string_view iso;      // ISO 639-1 code, "ru"; empty for a script variant
    unsigned ansi_code_page;   // 0: none, the language is written in UTF-8
    unsigned oem_code_page;    // 0: none
    std::span<const language_alias> aliases = {};
};

struct country_entry {
    std::string_view english;  // "Russia"
    std::string_view abbrev;   // ISO 3166 three-letter code, "RUS"
    std::string_view iso;      // ISO 3166 two-letter code, "RU"
    std::span<const std::string_view> aliases = {};
};

// Where a country changes a language's code pages (Chinese in Taiwan: 950).
struct country_code_pages {
    std::string_view language_iso;
    std::string_view country_iso;
    unsigned ansi_code_page;
    unsigned oem_code_page;
};

std::span<const language_entry> languages();
std::span<const country_entry> countries();
std::span<const country_code_pages> country_overrides();

}  // namespace xlatsrc
