// The start-up locale decides how the input is read, the definition file's
// locale how the output is written. The POSIX build takes the start-up
// locale from LC_ALL; the Windows build from the ANSI code page, which the
// harness gives the child from the same locale name (e2e/xlatsrc_run.hpp).
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

struct startup_case {
    const char* name;
    const char* startup_locale;
    const char* input;
    const char* definition_locale;
    const char* output;
};

const startup_case startup_cases[] = {
    {"single_byte_input", "ru_RU.CP1251", "\xF6\xE5\xEB x; /* \xEC\xE8\xF0 */", "ru_RU.UTF-8",
     "int x; /* мир */ "},
    {"single_byte_output", "C.UTF-8", "цел x; /* мир */", "ru_RU.CP1251",
     "int x; /* \xEC\xE8\xF0 */ "},
    {"double_byte_input", "ja_JP.SJIS", "\x90\xAE\x90\x94 x; /* \x83\x65\x83\x58\x83\x67 */",
     "ja_JP.UTF-8", "int x; /* テスト */ "},
    {"empty_line_2_writes_the_startup_encoding", "ru_RU.CP1251", "\xF6\xE5\xEB x; /* \xEC\xE8\xF0 */",
     "", "int x; /* \xEC\xE8\xF0 */ "},
};

void PrintTo(const startup_case& c, std::ostream* os) { *os << c.name; }

class startup_locale : public testing::TestWithParam<startup_case> {};

TEST_P(startup_locale, decodes_the_input_and_the_definition_locale_encodes_the_output) {
    const startup_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "d.def", definition_text(c.definition_locale, {{"цел", "int"}, {"整数", "int"}}));
    write_file(dir / "in.c", c.input);
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}, c.startup_locale);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(dir / "out.c"), c.output);
}

INSTANTIATE_TEST_SUITE_P(cases, startup_locale, testing::ValuesIn(startup_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
