// The catalogues chosen from the environment, as gettext chooses the compilers'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/message_language.hpp"

namespace xlatsrc::test {
namespace {

struct language_case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Filled in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    message_environment environment;
    std::vector<std::string> languages;
};

// GoogleTest finds this by argument-dependent lookup; without it a case would be printed as raw
// bytes.
void PrintTo(const language_case& c, std::ostream* os) { *os << c.name; }

// LANGUAGE comes before the locale's own languages, and a locale de_DE.UTF-8 gives de_DE, then de.
// A locale of C or POSIX switches LANGUAGE off, while C.UTF-8 leaves it in force. A C inside
// LANGUAGE ends the list, so not even ru_RU follows.
const language_case language_cases[] = {
    {"nothing_set", {}, {}},
    {"lang_with_codeset", {"", "", "", "de_DE.UTF-8"}, {"de_DE", "de"}},
    {"lc_messages_before_lang", {"", "", "ru_RU.KOI8-R", "de_DE.UTF-8"}, {"ru_RU", "ru"}},
    {"lc_all_before_both", {"", "pt_BR.UTF-8", "ru_RU", "de_DE"}, {"pt_BR", "pt"}},
    {"modifier", {"", "be_BY.UTF-8@latin", "", ""}, {"be_BY", "be"}},
    {"language_list_first", {"uk:ru", "", "", "de_DE.UTF-8"}, {"uk", "ru", "de_DE", "de"}},
    {"language_with_country", {"pt_BR:pt", "C.UTF-8", "", ""}, {"pt_BR", "pt"}},
    {"c_locale_ignores_language", {"de", "C", "", ""}, {}},
    {"posix_locale_ignores_language", {"de", "", "", "POSIX"}, {}},
    {"c_utf8_is_english", {"", "C.UTF-8", "", ""}, {}},
    {"c_in_language_ends_the_list", {"C:de", "ru_RU.UTF-8", "", ""}, {}},
    {"empty_entries", {":de::", "", "", ""}, {"de"}},
};

class message_languages_test : public ::testing::TestWithParam<language_case> {};

TEST_P(message_languages_test, follow_the_variables_in_gettexts_order) {
    EXPECT_EQ(message_languages(GetParam().environment), GetParam().languages);
}

INSTANTIATE_TEST_SUITE_P(cases, message_languages_test, ::testing::ValuesIn(language_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
