// An input read without a failure but not as it was saved: xlatsrc-cc warns
// of it as xlatsrc does, in the compiler's form, once for each file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"
#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

using namespace std::string_literals;

// One row of the table, fed to both programs. The warning is stored without the "xlatsrc: " prefix
// because xlatsrc prints that prefix and the launcher does not, so one string serves both checks.
struct warning_case {
    const char* name;
    const char* locale;
    std::string source;
    std::string warning;  // xlatsrc's line on standard error, after "xlatsrc: "
};

// GoogleTest calls this when it prints a parameter, so a failure shows the row's name instead of a
// dump of the struct.
void PrintTo(const warning_case& c, std::ostream* os) { *os << c.name; }

const warning_case warning_cases[] = {
    {"zero_bytes", "C.UTF-8", "int x;\0\n"s,
     "in.c: warning: the input holds zero bytes, as UTF-16 text without its byte-order mark does: save it as "
     "UTF-8, or as UTF-16 with its mark"},
    {"utf8_in_a_code_page", "ru_RU.CP1251", "int x; /* \xD0\xBF\xD1\x80\xD0\xB8 */\n",
     "in.c: warning: the input looks like UTF-8 but is read in windows-1251 (LC_ALL=ru_RU.CP1251), which turns "
     "each of its letters into two or more others: run with LC_ALL=C.UTF-8"},
    {"high_bytes_in_the_c_locale", "C", "int x;\n  /* \xD1\x86 */\n",
     "in.c:2:6: warning: the input holds bytes above 0x7F (the first D1), read in the C locale (LC_ALL=C), "
     "where they are no letters: the words that hold them are not translated; set LC_ALL to the encoding the "
     "file is saved in, for example LC_ALL=C.UTF-8"},
};

class reading_warnings : public ::testing::TestWithParam<warning_case> {};

TEST_P(reading_warnings, are_given_by_both_programs) {
    const warning_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "in.c", c.source);
    write_file(dir / "d.def", definition_text("", {{"x", "y"}}));
    const auto translated = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}, c.locale);
    EXPECT_EQ(translated.status, 0);
    // Comparing the whole of standard error also proves that the warning comes once and alone.
    EXPECT_EQ(translated.errors, "xlatsrc: " + c.warning + "\n");

    const auto compiled =
        run_launcher(dir, {"--def", dir / "d.def", "gcc", "-fsyntax-only", "-Wno-null-character", "in.c"}, c.locale);
    EXPECT_EQ(compiled.status, 0) << compiled.output;
    const auto at = compiled.output.find(c.warning + "\n");
    // Position 0 means that the warning precedes everything the compiler prints and carries no
    // program name.
    EXPECT_EQ(at, 0u) << compiled.output;
    // The search resumes one byte after the first match, so it can only find a second copy.
    EXPECT_EQ(compiled.output.find(c.warning, at + 1), std::string::npos) << "repeated: " << compiled.output;
}

INSTANTIATE_TEST_SUITE_P(cases, reading_warnings, ::testing::ValuesIn(warning_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
