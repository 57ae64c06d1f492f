#include "text/locale.hpp"

#include <optional>
#include <stdexcept>

#include "text/ascii.hpp"
#include "text/locale_tables.hpp"

namespace xlatsrc {

namespace {

// An empty field of the tables never matches: "_RU" has no language.
bool names(std::string_view text, std::string_view field) {
    return !field.empty() && iequals(text, field);
}

// A language as a name denotes it, with the country that the name implies.
struct language_match {
    const language_entry* language;
    std::string_view implied_country;
};

std::optional<language_match> find_language(std::string_view text) {
    for (const language_entry& language : languages()) {
        if (names(text, language.english) || names(text, language.abbrev) ||
            names(text, language.iso))
            return language_match{&language, {}};
        for (const language_alias& alias : language.aliases)
            if (names(text, alias.name)) return language_match{&language, alias.country_iso};
    }
    return std::nullopt;
}

const country_entry* find_country(std::string_view text) {
    for (const country_entry& country : countries()) {
        if (names(text, country.english) || names(text, country.abbrev) ||
            names(text, country.iso))
            return &country;
        for (std::string_view alias : country.aliases)
            if (names(text, alias)) return &country;
    }
    return nullptr;
}

struct code_pages {
    unsigned ansi;
    unsigned oem;
};

code_pages language_code_pages(const language_entry& language, std::string_view country_iso) {
    if (!language.iso.empty() && !country_iso.empty())
        for (const country_code_pages& o : country_overrides())
            if (o.language_iso == language.iso && o.country_iso == country_iso)
                return {o.ansi_code_page, o.oem_code_page};
    return {language.ansi_code_page, language.oem_code_page};
}

// A name without a code page: "C" or "POSIX", or a language with its code pages.
struct named_locale {
    bool minimal;
    code_pages pages;
};

// Resolves "C", "POSIX", "LANGUAGE" or "LANGUAGE_COUNTRY" (separator "_" or
// "-"). Names may hold separators themselves ("sr-Latn", "norwegian-nynorsk"),
// so the whole text is tried as a language first, then each
// split from the left until both halves are names.
std::optional<named_locale> find_named_locale(std::string_view text) {
    if (iequals(text, "C") || iequals(text, "POSIX")) return named_locale{true, {0, 0}};
    if (const auto match = find_language(text))
        return named_locale{false, language_code_pages(*match->language, match->implied_country)};
    for (std::size_t at = text.find_first_of("_-"); at != std::string_view::npos;
         at = text.find_first_of("_-", at + 1)) {
        const auto match = find_language(text.substr(0, at));
        if (!match) continue;
        if (const country_entry* country = find_country(text.substr(at + 1)))
            return named_locale{false, language_code_pages(*match->language, country->iso)};
    }
    return std::nullopt;
}

const encoding* ansi_encoding(unsigned code_page) {
    return code_page == 0 ? &utf8_encoding() : find_code_page(code_page);
}

const encoding* oem_encoding(unsigned code_page) {
    return code_page == 0 ? nullptr : find_code_page(code_page);
}

// A name without its POSIX "@modifier", split at its code page: "ru_RU" and
// "UTF-8" from "ru_RU.UTF-8@euro". The code page follows the last dot, since
// country names may hold dots ("Chinese_Hong Kong S.A.R..950"); a name that is
// whole without a code page ("Chinese_Hong Kong S.A.R.") has none.
struct name_parts {
    std::string_view locale;
    std::string_view code_page;
    bool has_code_page = false;
    std::optional<named_locale> named;  // what `locale` names, if anything
};

name_parts split_name(std::string_view name) {
    name = name.substr(0, name.find('@'));
    if (auto named = find_named_locale(name)) return {name, {}, false, named};
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}, false, std::nullopt};
    const std::string_view locale = name.substr(0, dot);
    return {locale, name.substr(dot + 1), true, find_named_locale(locale)};
}

bool is_acp(std::string_view code_page) { return iequals(code_page, "ACP"); }
bool is_ocp(std::string_view code_page) { return iequals(code_page, "OCP"); }

// Resolves a non-empty name, or gives null. ".ACP" and ".OCP" stand for the
// environment's code pages, except in the environment's own name
// (`in_environment`), which must not refer back to itself.
const encoding* resolve(std::string_view name, const locale_environment& environment,
                        bool in_environment);

locale_info environment_default(const locale_environment& environment) {
    if (!environment.default_name.empty())
        if (const encoding* enc = resolve(environment.default_name, environment, true))
            return {environment.default_name, enc};
    return {"C", &c_encoding()};
}

// The OEM code page of the environment: the platform's own when it reports
// one, else that of the default locale's language.
const encoding* environment_oem(const locale_environment& environment) {
    if (environment.oem_code_page != 0) return find_code_page(environment.oem_code_page);
    if (environment.default_name.empty() ||
        resolve(environment.default_name, environment, true) == nullptr)
        return nullptr;
    const name_parts parts = split_name(environment.default_name);
    if (!parts.named || parts.named->minimal) return nullptr;
    return oem_encoding(parts.named->pages.oem);
}

const encoding* resolve(std::string_view name, const locale_environment& environment,
                        bool in_environment) {
    const name_parts parts = split_name(name);
    if (!parts.has_code_page) {
        if (!parts.named) return nullptr;
        return parts.named->minimal ? &c_encoding() : ansi_encoding(parts.named->pages.ansi);
    }
    if (is_acp(parts.code_page) || is_ocp(parts.code_page)) {
        if (parts.locale.empty()) {
            if (in_environment) return nullptr;
            return is_acp(parts.code_page) ? environment_default(environment).enc
                                           : environment_oem(environment);
        }
        // "Russian_Russia.OCP": the code pages of the language named.
        if (!parts.named || parts.named->minimal) return nullptr;
        return is_acp(parts.code_page) ? ansi_encoding(parts.named->pages.ansi)
                                       : oem_encoding(parts.named->pages.oem);
    }
    if (!parts.locale.empty() && !parts.named) return nullptr;
    return find_charset(parts.code_page);
}

}  // namespace

locale_info select_locale(std::string_view name, const locale_environment& environment) {
    if (name.empty()) return environment_default(environment);
    const encoding* enc = resolve(name, environment, false);
    if (enc == nullptr) throw std::runtime_error("bad locale name");
    return {std::string(name), enc};
}

}  // namespace xlatsrc
