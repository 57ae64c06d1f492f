// Placeholder until tools/gen_locale_tables.py generates the locale tables.
#include "text/locale_tables.hpp"

namespace xlatsrc {

namespace {
// The two numbers in a row are the ANSI code page, then the OEM one; the aliases are left out and
// so default to an empty span.
constexpr language_entry language_table[] = {
    {"English", "enu", "en", 1252, 437},
    {"Russian", "rus", "ru", 1251, 866},
};
constexpr country_entry country_table[] = {
    {"United States", "USA", "US"},
    {"Russia", "RUS", "RU"},
};
}  // namespace

std::span<const language_entry> languages() { return language_table; }
std::span<const country_entry> countries() { return country_table; }
// An empty span, so no country changes a language's code pages.
std::span<const country_code_pages> country_overrides() { return {}; }

}  // namespace xlatsrc
