#include "text/locale.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/ascii.hpp"
#include "text/encoding.hpp"
#include "text/locale_tables.hpp"

namespace xlatsrc {
namespace {

// A locale name, the environment it is resolved in, and the code page it must
// select (0 is "C").
struct name_case {
    const char* name;
    const char* environment;
    unsigned code_page;
    unsigned environment_oem = 0;
};

void PrintTo(const name_case& c, std::ostream* os) {
    *os << '"' << c.name << "\" in \"" << c.environment << '"';
    if (c.environment_oem != 0) *os << " with OEM " << c.environment_oem;
}

// Most names do not depend on the environment; it is a UTF-8 one, so that a
// name falling back to it by mistake shows as 65001 against 1251 or 0.
constexpr const char* any = "ru_RU.UTF-8";

constexpr name_case resolving_names[] = {
    // The fixed names.
    {"C", any, 0},
    {"POSIX", any, 0},
    {"c", any, 0},
    {"posix", any, 0},
    {"C.UTF-8", any, 65001},
    // A code page alone.
    {".1251", any, 1251},
    {".932", any, 932},
    {".65001", any, 65001},
    {".UTF8", any, 65001},
    {".UTF-8", any, 65001},
    {".utf8", any, 65001},
    {".KOI8-R", any, 20866},
    // The forms users write, as Windows and POSIX spell them.
    {"Russian_Russia.1251", any, 1251},
    {"rus", any, 1251},
    {"ru-RU", any, 1251},
    {"ru_RU.UTF-8", any, 65001},
    {"uk_UA.KOI8-U", any, 21866},
    {"Japanese_Japan.932", any, 932},
    {"zh_TW.BIG5", any, 950},
    {"Greek", any, 1253},
    {"zh_HK", any, 950},
    {"Hindi", any, 65001},
    // Without a code page: the language's ANSI code page.
    {"Russian", any, 1251},
    {"ru", any, 1251},
    {"Russian_RUS", any, 1251},
    {"el_GR", any, 1253},
    {"ja", any, 932},
    {"ko_KR", any, 949},
    {"th_TH", any, 874},
    {"fr_FR", any, 1252},
    {"German_Germany", any, 1252},
    {"pt-BR", any, 1252},
    {"pl_PL", any, 1250},
    {"Hungarian", any, 1250},
    {"tr_TR", any, 1254},
    {"he_IL", any, 1255},
    {"ar_SA", any, 1256},
    {"Farsi_Iran", any, 1256},
    {"et_EE", any, 1257},
    {"lv-LV", any, 1257},
    {"vi_VN", any, 1258},
    {"Armenian", any, 65001},
    {"ka_GE", any, 65001},
    {"ta_IN", any, 65001},
    // Chinese: Traditional where Taiwan, Hong Kong and Macao write it.
    {"zh", any, 936},
    {"Chinese_China", any, 936},
    {"zh_SG", any, 936},
    {"zh_MO", any, 950},
    {"Chinese_Taiwan", any, 950},
    {"Chinese (Traditional)", any, 950},
    {"cht", any, 950},
    {"zh-Hant", any, 950},
    {"zh-Hans-CN", any, 936},
    {"zh-Hant-TW", any, 950},
    {"Chinese_Hong Kong S.A.R.", any, 950},
    {"Chinese (Traditional)_Hong Kong S.A.R..950", any, 950},
    {"zhh", any, 950},
    // Script variants with code pages of their own.
    {"sr_RS", any, 1250},
    {"sr-Latn-RS", any, 1250},
    {"sr-Cyrl-RS", any, 1251},
    {"Serbian (Cyrillic)_Serbia", any, 1251},
    {"az-Latn-AZ", any, 1254},
    {"az-Cyrl-AZ", any, 1251},
    {"uz_UZ", any, 1254},
    {"uz-Cyrl-UZ", any, 1251},
    {"norwegian-nynorsk", any, 1252},
    // Charset names as POSIX names carry them.
    {"ru_RU.CP1251", any, 1251},
    {"ru_RU.windows-1251", any, 1251},
    {"ru_RU.KOI8-R", any, 20866},
    {"ru_RU.ISO-8859-5", any, 28595},
    {"ru_RU.ISO8859-5", any, 28595},
    {"ja_JP.SJIS", any, 932},
    {"zh_CN.GBK", any, 936},
    {"zh_CN.GB2312", any, 936},
    {"ko_KR.EUC-KR", any, 949},
    {"ru_RU.utf8", any, 65001},
    // A code page given with the name wins over the language's.
    {"Greek_Greece.1251", any, 1251},
    {"Hindi_India.1252", any, 1252},
    // The modifier is ignored.
    {"ru_RU.UTF-8@euro", any, 65001},
    {"de_DE@euro", any, 1252},
    {"sr_RS@latin", any, 1250},
    // ASCII case does not matter.
    {"RU_ru.Utf-8", any, 65001},
    {"rUsSiAn_rUsSiA.1251", any, 1251},
    {"ZH_tw.big5", any, 950},
    {"ZH_HK", any, 950},
    // ".ACP": the environment's default code page; ".OCP": its language's OEM one.
    {".ACP", "ru_RU.CP1251", 1251},
    {".acp", "el_GR.UTF-8", 65001},
    {".ACP", "Greek_Greece", 1253},
    {".ACP", "C", 0},
    {".ACP", "xx_YY", 0},  // the default falls back to "C"
    {".ACP", ".ACP", 0},   // and does not refer to itself
    {".OCP", "ru_RU.UTF-8", 866},
    {".ocp", "el_GR", 737},
    {".OCP", "en_US.UTF-8", 437},
    {".OCP", "en_GB.UTF-8", 850},
    {".OCP", "Japanese_Japan.932", 932},
    {".OCP", "ar_EG.UTF-8@x", 720},
    {".OCP", "ru_RU.UTF-8", 850, 850},  // the platform's own OEM code page
    {".OCP", ".1251", 855, 855},
    // After a language, its own code pages.
    {"Russian_Russia.OCP", any, 866},
    {"ru.ACP", "el_GR", 1251},
    {"Hindi.ACP", any, 65001},
    {"tr_TR.OCP", any, 857},
    {"he.OCP", any, 862},
    {"lt-LT.OCP", any, 775},
    {"cs_CZ.OCP", any, 852},
    {"th.OCP", any, 874},
    {"sr-Cyrl.OCP", any, 855},
    {"English_United Kingdom.OCP", any, 850},
    {"eng.OCP", any, 850},
};

class resolving_name : public testing::TestWithParam<name_case> {};

TEST_P(resolving_name, selects_its_code_page) {
    const name_case& c = GetParam();
    const locale_info selected = select_locale(c.name, {c.environment, c.environment_oem});
    ASSERT_NE(selected.enc, nullptr);
    EXPECT_EQ(selected.enc->code_page, c.code_page);
    EXPECT_EQ(selected.name, c.name);
    EXPECT_EQ(selected.uses_c_classes(), c.code_page == 0);
}

INSTANTIATE_TEST_SUITE_P(locale, resolving_name, testing::ValuesIn(resolving_names));

constexpr name_case bad_names[] = {
    {"xx", any, 0},
    {"Klingon", any, 0},
    {"ru_XX", any, 0},
    {"ru_Atlantis.1251", any, 0},
    {"xx_YY.UTF-8", any, 0},
    {"C_RU", any, 0},
    {"ru_", any, 0},
    {"_RU", any, 0},
    {"-RU", any, 0},
    {"ru__RU", any, 0},
    {"ru_RU_RU", any, 0},
    {" ru", any, 0},
    {"ru ", any, 0},
    {"@euro", any, 0},
    {".", any, 0},
    {"ru_RU.", any, 0},
    {"ru_RU.ACP.1251", any, 0},
    // Code pages that no table holds.
    {"ja_JP.EUC-JP", any, 0},
    {".EUC-JP", any, 0},
    {".20932", any, 0},
    {"zh_CN.GB18030", any, 0},
    {".54936", any, 0},
    {".UTF-16", any, 0},
    {".UTF16", any, 0},
    {".1200", any, 0},
    {".0", any, 0},
    {".99999", any, 0},
    {".123456", any, 0},
    {"ru_RU.CP0", any, 0},
    // ".OCP" where there is no OEM code page.
    {"Hindi.OCP", any, 0},
    {"C.OCP", any, 0},
    {".OCP", "hi_IN.UTF-8", 0},
    {".OCP", "C", 0},
    {".OCP", "C.UTF-8", 0},
    {".OCP", ".1251", 0},
    {".OCP", "", 0},
    {".OCP", "xx_YY", 0},
    {".OCP", "ja_JP.EUC-JP", 0},
    {".OCP", ".OCP", 0},
    {".OCP", "ru_RU", 0, 1},  // the platform reports a code page we lack
};

class bad_name : public testing::TestWithParam<name_case> {};

TEST_P(bad_name, is_refused) {
    const name_case& c = GetParam();
    try {
        select_locale(c.name, {c.environment, c.environment_oem});
        ADD_FAILURE() << "resolved";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "bad locale name");
    }
}

INSTANTIATE_TEST_SUITE_P(locale, bad_name, testing::ValuesIn(bad_names));

// The empty name: the environment's default, under its own name, or "C" when
// the default does not resolve.
struct environment_case {
    const char* environment;
    unsigned code_page;
    const char* name;
};

constexpr environment_case environment_defaults[] = {
    {"ru_RU.CP1251", 1251, "ru_RU.CP1251"},
    {"Russian_Russia.1251", 1251, "Russian_Russia.1251"},
    {"ja_JP.UTF-8", 65001, "ja_JP.UTF-8"},
    {"el_GR", 1253, "el_GR"},
    {"POSIX", 0, "POSIX"},
    {"", 0, "C"},
    {"xx_YY.UTF-8", 0, "C"},
    {"ja_JP.EUC-JP", 0, "C"},
    {"ru_RU.", 0, "C"},
    {".ACP", 0, "C"},
    {".OCP", 0, "C"},
};

TEST(locale_environment_default, resolves_or_falls_back_to_c) {
    for (const environment_case& c : environment_defaults) {
        const locale_info selected = select_locale("", {c.environment, 0});
        EXPECT_EQ(selected.enc->code_page, c.code_page) << c.environment;
        EXPECT_EQ(selected.name, c.name) << c.environment;
    }
}

// The tables as data: every code page they name exists, every name is one
// language's or one country's only, and every name resolves on its own.

const encoding* expected_ansi(unsigned code_page) {
    return code_page == 0 ? &utf8_encoding() : find_code_page(code_page);
}

TEST(locale_tables, name_only_code_pages_that_exist) {
    for (const language_entry& language : languages()) {
        EXPECT_TRUE(language.ansi_code_page == 0 || find_code_page(language.ansi_code_page))
            << language.english << " ANSI " << language.ansi_code_page;
        EXPECT_TRUE(language.oem_code_page == 0 || find_code_page(language.oem_code_page))
            << language.english << " OEM " << language.oem_code_page;
        // A language written in UTF-8 has no OEM code page either.
        if (language.ansi_code_page == 0) {
            EXPECT_EQ(language.oem_code_page, 0u) << language.english;
        }
    }
    for (const country_code_pages& o : country_overrides()) {
        EXPECT_NE(find_code_page(o.ansi_code_page), nullptr) << o.language_iso << o.country_iso;
        EXPECT_NE(find_code_page(o.oem_code_page), nullptr) << o.language_iso << o.country_iso;
    }
}

TEST(locale_tables, cover_every_ansi_code_page) {
    std::map<unsigned, int> languages_of;
    for (const language_entry& language : languages()) ++languages_of[language.ansi_code_page];
    for (unsigned code_page : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u,
                               1255u, 1256u, 1257u, 1258u, 0u})
        EXPECT_GT(languages_of[code_page], 0) << code_page;
}

std::vector<std::string_view> all_names(const language_entry& language) {
    std::vector<std::string_view> names{language.english};
    if (!language.abbrev.empty()) names.push_back(language.abbrev);
    if (!language.iso.empty()) names.push_back(language.iso);
    for (const language_alias& alias : language.aliases) names.push_back(alias.name);
    return names;
}

std::vector<std::string_view> all_names(const country_entry& country) {
    std::vector<std::string_view> names{country.english, country.abbrev, country.iso};
    names.insert(names.end(), country.aliases.begin(), country.aliases.end());
    return names;
}

std::string folded(std::string_view text) {
    std::string result;
    for (char c : text) result += ascii_lower(c);
    return result;
}

template <typename Entry>
void expect_unique_names(std::span<const Entry> entries) {
    std::map<std::string, std::string_view> owner;
    for (const Entry& entry : entries)
        for (std::string_view name : all_names(entry)) {
            const auto [at, added] = owner.emplace(folded(name), entry.english);
            EXPECT_TRUE(added || at->second == entry.english)
                << '"' << name << "\" names " << entry.english << " and " << at->second;
        }
}

TEST(locale_tables, names_are_unique) {
    expect_unique_names(languages());
    expect_unique_names(countries());
}

TEST(locale_tables, overrides_name_a_language_and_a_country) {
    for (const country_code_pages& o : country_overrides()) {
        bool language_found = false;
        for (const language_entry& language : languages())
            language_found = language_found || language.iso == o.language_iso;
        bool country_found = false;
        for (const country_entry& country : countries())
            country_found = country_found || country.iso == o.country_iso;
        EXPECT_TRUE(language_found && country_found) << o.language_iso << "_" << o.country_iso;
    }
}

TEST(locale_tables, every_language_name_resolves_to_its_code_page) {
    const locale_environment environment{any, 0};
    for (const language_entry& language : languages())
        for (std::string_view name : all_names(language)) {
            const std::string text(name);
            // A name that implies a country selects what language and country do.
            std::string_view country;
            for (const language_alias& alias : language.aliases)
                if (alias.name == name) country = alias.country_iso;
            const std::string full =
                std::string(language.english) + "_" + std::string(country);
            const encoding* expected = country.empty()
                                           ? expected_ansi(language.ansi_code_page)
                                           : select_locale(full, environment).enc;
            EXPECT_EQ(select_locale(text, environment).enc, expected) << text;
            EXPECT_EQ(select_locale(text + "-RU.UTF-8", environment).enc, &utf8_encoding())
                << text;
        }
}

TEST(locale_tables, every_country_name_resolves_after_a_language) {
    const locale_environment environment{any, 0};
    for (const country_entry& country : countries())
        for (std::string_view name : all_names(country)) {
            const std::string text(name);
            EXPECT_EQ(select_locale("Russian_" + text, environment).enc, find_code_page(1251))
                << text;
            EXPECT_EQ(select_locale("ja-" + text + ".UTF-8@x", environment).enc,
                      &utf8_encoding())
                << text;
        }
}

}  // namespace
}  // namespace xlatsrc
