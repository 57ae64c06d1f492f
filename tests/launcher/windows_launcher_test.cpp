// xlatsrc-cc.exe under wine with a stand-in compiler (standin_compiler.cpp):
// the arguments it passes on arrive whole, and the diagnostics of GCC, Clang
// and MSVC on Windows come back at the user's file, line, column and words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

TEST(windows_launcher, passes_arguments_whole_and_maps_each_compilers_diagnostics) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}, {"главная", "main"}, {"число", "count"}}));
    write_file(dir / "main.c", "цел главная() {\n    цел x;\n    число = 1;\n}\n");
    // Spaces, quotes, backslashes before a quote and at the end, non-ASCII.
    const std::vector<std::string> tricky = {
        "-DA=x y", "-DB=a\"b", "-DC=dir\\", "-DD=dir with space\\", "-DE=a\\\\\"b", "-DF=привет\\x", "-DG=\\\\srv\\x",
    };
    std::vector<std::string> command = {build_path(XLATSRC_CC_BINARY), "--def", "d.def",
                                        build_path(XLATSRC_STANDIN_COMPILER), "-c", "main.c", "-o", "main.o"};
    command.insert(command.end(), tricky.begin(), tricky.end());
    process_options options = xlatsrc_options(dir);
    const process_result result = run_process(command, options);
    const std::string output = console_text(result.output);
    for (const std::string& arg : tricky) EXPECT_NE(output.find("arg: " + arg + "\n"), std::string::npos) << arg;
    EXPECT_EQ(output.find("arg: main.c\n"), std::string::npos) << "the compiler is given the translation";
    const std::string errors = console_text(result.errors);
    EXPECT_EQ(errors.substr(0, errors.find("xlatsrc-cc: note:")),
              "main.c:3:5: error: \xE2\x80\x98число\xE2\x80\x99 undeclared\n"
              "main.c:3:5: error: use of undeclared identifier 'число'\n"
              "main.c(3,5): error C2065: 'число': undeclared identifier\n"
              "main.c(3): error C2143: syntax error: missing ';' before '}'\n")
        << output;
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace xlatsrc::test
