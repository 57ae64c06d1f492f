#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/xlatsrc_run.hpp"
#include "translate/simd/vector_level.hpp"

namespace xlatsrc::test {
namespace {

struct translation_case {
    const char* name;
    std::string locale;      // the run's LC_ALL: the input's encoding
    std::string def_locale;  // line 2 of the definition file: the output's
    std::string line;        // in the input encoding, repeated `times`
    std::string translated;  // in the output encoding
    std::size_t times;
};

// The same few words in each encoding; a line repeated 8,000 times fills
// several blocks of input, so that the scanner's cached paths take it too.
const translation_case translation_cases[] = {
    {"utf8_small_file", "C.UTF-8", "", "цел ч; /* цел */", "int ch; /* цел */", 1},
    {"utf8_over_blocks", "C.UTF-8", "", "цел ч; /* цел */ \"ч\" // ч\n", "int ch; /* цел */ \"ч\" // ч\n", 8000},
    {"utf8_to_cp1251_over_blocks", "C.UTF-8", ".1251", "цел ч; /* цел */ \"ч\"\n",
     "int ch; /* \xF6\xE5\xEB */ \"\xF7\"\n", 8000},
    {"cp1251_over_blocks", ".1251", "", "\xF6\xE5\xEB \xF7; /* \xF6\xE5\xEB */\r\n",
     "int ch; /* \xF6\xE5\xEB */\r\n", 8000},
};

void PrintTo(const translation_case& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) all += text;
    return all;
}

// Every case at each vector level the processor has, which the program is
// held to by the environment variable.
class translate_e2e : public testing::TestWithParam<std::tuple<vector_level, translation_case>> {};

TEST_P(translate_e2e, translates_a_file_at_the_level_the_variable_sets) {
    const auto& [level, c] = GetParam();
    temp_dir dir;
    write_file(dir / "defs.def", definition_text(c.def_locale, {{"цел", "int"}, {"ч", "ch"}}));
    write_file(dir / "in.c", repeated(c.line, c.times));
    process_options options = xlatsrc_options(dir, c.locale);
    options.environment.emplace_back(vector_level_variable, std::string(name_of(level)));
    const auto result = run_xlatsrc({"in.c", "out.c", dir / "defs.def"}, options);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
    const std::string expected = repeated(c.translated, c.times) + " ";
    EXPECT_TRUE(read_file(dir / "out.c") == expected) << "the output differs, " << read_file(dir / "out.c").size()
                                                      << " bytes where " << expected.size() << " were expected";
}

INSTANTIATE_TEST_SUITE_P(levels, translate_e2e,
                         testing::Combine(testing::ValuesIn(levels_up_to(processor_vector_level())),
                                          testing::ValuesIn(translation_cases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    std::string(name_of(std::get<0>(info.param)));
                         });

}  // namespace
}  // namespace xlatsrc::test
