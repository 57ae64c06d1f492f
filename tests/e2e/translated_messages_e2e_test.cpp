// xlatsrc's lines on standard error in the language that LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG choose, from the built catalogues. (Where none
// matches they stay English, as every other test of the program sees them.)
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

struct message_case {
    const char* name;
    const char* language;  // LANGUAGE; null: unset
    const char* locale;    // LC_ALL
    std::string errors;
};

void PrintTo(const message_case& c, std::ostream* os) { *os << c.name; }

const std::string reason = ": No such file or directory\n";

const message_case message_cases[] = {
    {"german", "de", "C.UTF-8", "xlatsrc: missing.c: error: die Eingabedatei kann nicht geöffnet werden" + reason},
    {"russian_after_a_missing_one", "xx:ru", "C.UTF-8",
     "xlatsrc: missing.c: error: не удаётся открыть входной файл" + reason},
#ifndef _WIN32
    // The catalogue's UTF-8 in the encoding of the locale, as the file names are.
    {"in_the_locales_encoding", nullptr, "de_DE.ISO-8859-1",
     "xlatsrc: missing.c: error: die Eingabedatei kann nicht ge\xF6" "ffnet werden" + reason},
#endif
};

class translated_messages : public ::testing::TestWithParam<message_case> {};

TEST_P(translated_messages, speak_the_chosen_language) {
    const message_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"x", "y"}}));
    process_options options = xlatsrc_options(dir, c.locale);
    if (c.language != nullptr) options.environment.emplace_back("LANGUAGE", c.language);
    const auto result = run_xlatsrc({"missing.c", "out.c", dir / "d.def"}, options);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(cases, translated_messages, ::testing::ValuesIn(message_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
