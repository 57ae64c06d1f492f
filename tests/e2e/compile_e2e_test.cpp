// The proof that the output is what an ordinary compiler accepts: native
// programs translated, compiled with the system's compilers, and run.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

struct program_case {
    const char* source;     // in tests/fixtures/compile
    const char* compiler;
    const char* standard;
};

const program_case program_cases[] = {
    {"points.c", XLATSRC_C_COMPILER, "-std=c17"},
    {"points.c", XLATSRC_C_COMPILER, "-std=c2x"},
    {"shapes.cpp", XLATSRC_CXX_COMPILER, "-std=c++17"},
};

TEST(compile_e2e, translated_programs_compile_and_run) {
    const auto fixtures = source_dir() / "tests" / "fixtures" / "compile";
    for (const program_case& c : program_cases) {
        temp_dir dir;
        const std::string source = (fixtures / c.source).string();
        const std::string translated = dir / c.source;
        const auto translation =
            run_xlatsrc(dir, {source, translated, (fixtures / "russian.def").string()});
        ASSERT_EQ(translation.status, 0) << translation.output;

        const auto compilation = run_process(
            {c.compiler, c.standard, "-Wall", "-Werror", "-o", dir / "program", translated});
        ASSERT_EQ(compilation.status, 0) << c.source << " " << c.standard << "\n"
                                         << read_file(translated);

        const auto program = run_process({dir / "program"});
        EXPECT_EQ(program.status, 0);
        const std::string stem = std::string(c.source).substr(0, std::string(c.source).find('.'));
        EXPECT_EQ(console_text(program.output), read_file(fixtures / (stem + ".out"))) << c.source;
    }
}

}  // namespace
}  // namespace xlatsrc::test
