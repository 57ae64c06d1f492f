// What xlatsrc and xlatsrc-cc say of how an input was read, in the language
// that LANGUAGE chooses from the built catalogues; in the C locale, which
// LANGUAGE does not override, in English.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"
#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

struct reading_case {
    const char* name;
    const char* language;  // LANGUAGE
    const char* locale;    // LC_ALL
    std::string said;      // after "in.c:2:", from both programs
};

void PrintTo(const reading_case& c, std::ostream* os) { *os << c.name; }

const reading_case reading_cases[] = {
    {"german", "de", "C.UTF-8",
     "error: Byte-Position 10: das Byte FF ist kein Zeichen in UTF-8 (die Locale LC_ALL=C.UTF-8); die Datei ist "
     "vielleicht in einer Codepage gespeichert: nenne sie, zum Beispiel LC_ALL=ru_RU.CP1251, oder wandle die "
     "Datei in UTF-8 um"},
    {"russian", "ru", "ru_RU.UTF-8",
     "error: смещение 10 (в байтах): байт FF не является символом в UTF-8 (локаль LC_ALL=ru_RU.UTF-8); "
     "возможно, файл сохранён в кодовой странице: укажите её, например LC_ALL=ru_RU.CP1251, или преобразуйте "
     "файл в UTF-8"},
    {"c_locale_stays_english", "de", "C",
     "warning: the input holds bytes above 0x7F (the first FF), read in the C locale (LC_ALL=C), where they are "
     "no letters: the words that hold them are not translated; set LC_ALL to the encoding the file is saved in, "
     "for example LC_ALL=C.UTF-8"},
};

// The line of `output` that begins with `prefix`, without it and its end.
std::string line_after(const std::string& output, const std::string& prefix) {
    const auto at = output.find(prefix);
    if (at == std::string::npos) return "(none in: " + output + ")";
    const auto from = at + prefix.size();
    return output.substr(from, output.find('\n', from) - from);
}

// The line after its column: "4: error: ..." gives "error: ...".
std::string after_column(const std::string& line) { return line.substr(line.find(": ") + 2); }

class translated_reading : public ::testing::TestWithParam<reading_case> {};

TEST_P(translated_reading, speaks_the_chosen_language) {
    const reading_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "in.c", "int x;\n/* \xFF */\n");
    write_file(dir / "d.def", definition_text("", {{"x", "y"}}));
    process_options options = xlatsrc_options(dir, c.locale);
    options.environment.emplace_back("LANGUAGE", c.language);
    const auto translated = run_xlatsrc({"in.c", "out.c", dir / "d.def"}, options);
    EXPECT_EQ(after_column(line_after(translated.errors, "xlatsrc: in.c:2:")), c.said);

    const auto compiled = run_launcher(dir, {"--def", dir / "d.def", "gcc", "-fsyntax-only", "in.c"}, c.locale,
                                       {{"LANGUAGE", c.language}});
    EXPECT_EQ(after_column(line_after(compiled.output, "in.c:2:")), c.said) << compiled.output;
}

INSTANTIATE_TEST_SUITE_P(cases, translated_reading, ::testing::ValuesIn(reading_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
