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

// `default:` as pupils type it, which matches its key again: with combining
// tone marks (Vietnamese mặcĐịnh, the marks after their letters), without
// the marks (macDinh), with the Arabic yeh and a half-space (Persian
// پيش‌فرض). It stays the default branch, which is taken, and does not become
// a label that no jump reaches.
struct typed_default_case {
    const char* pack;    // in definitions/
    const char* source;  // a switch on the program's argument count, 1
};

const typed_default_case typed_default_cases[] = {
    {"vi.def",
     "#include <stdio.h>\n"
     "nguy\xC3\xAAn ch\xC3\xADnh(nguy\xC3\xAAn n, char** v) {\n"
     "    (void)v;\n"
     "    ch\xE1\xBB\x8Dn (n) {\n"
     "    tr\xC6\xB0\xE1\xBB\x9Dng" "H\xE1\xBB\xA3p 7: inD\xC3\xB2ng(\"seven\"); ng\xE1\xBA\xAFt;\n"
     "    ma\xCC\xA3\xCC\x86" "c\xC4\x90i\xCC\xA3nh: inD\xC3\xB2ng(\"other\"); ng\xE1\xBA\xAFt;\n"
     "    }\n"
     "    tr\xE1\xBA\xA3V\xE1\xBB\x81 0;\n"
     "}\n"},
    {"vi.def",
     "#include <stdio.h>\n"
     "nguy\xC3\xAAn ch\xC3\xADnh(nguy\xC3\xAAn n, char** v) {\n"
     "    (void)v;\n"
     "    ch\xE1\xBB\x8Dn (n) {\n"
     "    tr\xC6\xB0\xE1\xBB\x9Dng" "H\xE1\xBB\xA3p 7: inD\xC3\xB2ng(\"seven\"); ng\xE1\xBA\xAFt;\n"
     "    macDinh: inD\xC3\xB2ng(\"other\"); ng\xE1\xBA\xAFt;\n"
     "    }\n"
     "    tr\xE1\xBA\xA3V\xE1\xBB\x81 0;\n"
     "}\n"},
    {"fa.def",
     "#include <stdio.h>\n"
     "\xD8\xB5\xD8\xAD\xD9\x8A\xD8\xAD \xD8\xA7\xD8\xB5\xD9\x84\xD9\x8A(\xD8\xB5\xD8\xAD\xD9\x8A\xD8\xAD n, char** v) {\n"
     "    (void)v;\n"
     "    \xD8\xA7\xD9\x86\xD8\xAA\xD8\xAE\xD8\xA7\xD8\xA8 (n) {\n"
     "    \xD8\xAD\xD8\xA7\xD9\x84\xD8\xAA 7: puts(\"seven\"); \xD8\xAA\xD9\x88\xD9\x82\xD9\x81;\n"
     "    \xD9\xBE\xD9\x8A\xD8\xB4\xE2\x80\x8C\xD9\x81\xD8\xB1\xD8\xB6: puts(\"other\"); \xD8\xAA\xD9\x88\xD9\x82\xD9\x81;\n"
     "    }\n"
     "    \xD8\xA8\xD8\xB1\xDA\xAF\xD8\xB1\xD8\xAF\xD8\xA7\xD9\x86 0;\n"
     "}\n"},
};

TEST(compile_e2e, a_default_typed_as_pupils_type_it_runs) {
    for (const typed_default_case& c : typed_default_cases) {
        temp_dir dir;
        write_file(dir / "branch.c", c.source);
        const auto translation =
            run_xlatsrc(dir, {"branch.c", "out.c", (source_dir() / "definitions" / c.pack).string()});
        ASSERT_EQ(translation.status, 0) << translation.errors;
        // Without -Werror: the fault this guards against compiles, with a warning.
        const auto compilation =
            run_process({XLATSRC_C_COMPILER, "-std=c17", "-o", dir / "program", dir / "out.c"});
        ASSERT_EQ(compilation.status, 0) << read_file(dir / "out.c") << compilation.errors;
        const auto program = run_process({dir / "program"});
        EXPECT_EQ(program.status, 0);
        EXPECT_EQ(console_text(program.output), "other\n") << c.pack << "\n" << read_file(dir / "out.c");
    }
}

}  // namespace
}  // namespace xlatsrc::test
