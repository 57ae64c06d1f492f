#include "text/locale.hpp"

#include <optional>
#include <stdexcept>

#include "text/ascii.hpp"
#include "text/locale_tables.hpp"

namespace xlatsrc {

namespace {

// A name taken apart: "ru_RU.CP1251@euro" is language "ru", country "RU",
// codeset "CP1251"; the modifier is dropped.
struct name_parts {
    std::string_view language;
    std::string_view country;
    std::string_view codeset;
    bool has_codeset = false;
};

name_parts split_name(std::string_view name) {
    name = name.substr(0, name.find('@'));
    name_parts parts;
    if (const auto dot = name.find('.'); dot != std::string_view::npos) {
        parts.codeset = name.substr(dot + 1);
        parts.has_codeset = true;
        name = name.substr(0, dot);
    }
    const auto separator = name.find_first_of("_-");
    parts.language = name.substr(0, separator);
    if (separator != std::string_view::npos) parts.country = name.substr(separator + 1);
    return parts;
}

const language_entry* find_language(std::string_view text) {
    for (const language_entry& language : languages())
        if (iequals(text, language.english) || iequals(text, language.abbrev) ||
            iequals(text, language.iso))
            return &language;
    return nullptr;
}

const country_entry* find_country(std::string_view text) {
    for (const country_entry& country : countries())
        if (iequals(text, country.english) || iequals(text, country.abbrev) ||
            iequals(text, country.iso))
            return &country;
    return nullptr;
}

struct code_pages {
    unsigned ansi;
    unsigned oem;
};

code_pages language_code_pages(const language_entry& language, const country_entry* country) {
    if (country != nullptr)
        for (const country_code_pages& o : country_overrides())
            if (o.language_iso == language.iso && o.country_iso == country->iso)
                return {o.ansi_code_page, o.oem_code_page};
    return {language.ansi_code_page, language.oem_code_page};
}

[[noreturn]] void bad_name() { throw std::runtime_error("bad locale name"); }

// The code pages of a name that carries no code page of its own, or nothing
// when the name is no locale.
std::optional<code_pages> code_pages_of(const name_parts& parts) {
    if (iequals(parts.language, "C") || iequals(parts.language, "POSIX")) {
        if (!parts.country.empty()) return std::nullopt;
        return code_pages{0, 0};
    }
    const language_entry* language = find_language(parts.language);
    if (language == nullptr) return std::nullopt;
    const country_entry* country = nullptr;
    if (!parts.country.empty() && (country = find_country(parts.country)) == nullptr)
        return std::nullopt;
    return language_code_pages(*language, country);
}

const encoding* ansi_encoding(unsigned code_page) {
    return code_page == 0 ? &utf8_encoding() : find_code_page(code_page);
}

// Resolves a non-empty name; `environment` serves ".ACP" and ".OCP".
const encoding* resolve(std::string_view name, const locale_environment& environment);

const encoding* environment_encoding(const locale_environment& environment, bool oem) {
    // The environment's own name must not refer back to the environment.
    const name_parts parts = split_name(environment.default_name);
    if (parts.has_codeset && (iequals(parts.codeset, "ACP") || iequals(parts.codeset, "OCP")))
        return nullptr;
    if (!oem) return resolve(environment.default_name, environment);
    if (environment.oem_code_page != 0) return find_code_page(environment.oem_code_page);
    const auto pages = code_pages_of(parts);
    if (!pages || pages->oem == 0) return nullptr;
    return find_code_page(pages->oem);
}

const encoding* resolve(std::string_view name, const locale_environment& environment) {
    if (iequals(name, "C") || iequals(name, "POSIX")) return &c_encoding();
    const name_parts parts = split_name(name);
    if (parts.has_codeset) {
        if (iequals(parts.codeset, "ACP") || iequals(parts.codeset, "OCP")) {
            if (!parts.language.empty()) return nullptr;
            return environment_encoding(environment, iequals(parts.codeset, "OCP"));
        }
        if (!parts.language.empty() && !code_pages_of(parts)) return nullptr;
        return find_charset(parts.codeset);
    }
    const auto pages = code_pages_of(parts);
    if (!pages) return nullptr;
    if (iequals(parts.language, "C") || iequals(parts.language, "POSIX")) return &c_encoding();
    return ansi_encoding(pages->ansi);
}

}  // namespace

locale_info select_locale(std::string_view name, const locale_environment& environment) {
    if (name.empty()) {
        if (const encoding* enc = resolve(environment.default_name, environment);
            enc != nullptr && !environment.default_name.empty())
            return {environment.default_name, enc};
        return {"C", &c_encoding()};
    }
    const encoding* enc = resolve(name, environment);
    if (enc == nullptr) bad_name();
    return {std::string(name), enc};
}

}  // namespace xlatsrc
