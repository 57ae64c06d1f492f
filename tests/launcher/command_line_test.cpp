// xlatsrc-cc reads the compiler's command line as the compiler does: the
// user's headers are translated whichever option or variable names their
// directory, response files are read, -Wp,-MD writes the dependency file in
// the user's names, and a header in angle brackets keeps the user's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

// Each test builds a small project in a temporary directory, runs the launcher on it through
// run_launcher, and judges the run by its exit status, its output and the files it leaves. The
// header defines the function that the sources call, and it lies in inc, not beside main.c, so a
// compile succeeds only when the search reaches inc. The last test writes no header and expects
// the launcher's own error instead.
const char* const header = "цел удвоить(цел число) { вернуть число * 2; }\n";
const char* const quoted_main = "#включить \"помощь.h\"\nцел главная(пусто) { вернуть удвоить(0); }\n";

struct command_case {
    const char* name;
    const char* main;                     // main.c
    std::vector<std::string> args;        // after the compiler
    std::vector<std::pair<std::string, std::string>> environment;
    // A row that sets this must also name @args.rsp in args, or the file is written and never
    // read; null writes no args.rsp.
    const char* response_file = nullptr;  // args.rsp
};

// The rows differ in how they lead to inc. With -isysroot ".", the "=" of -I=/inc stands for the
// root and gives ./inc. The /nowhere entries hold no header: one checks that the search goes on to
// the next entry, the other that C++ reads CPLUS_INCLUDE_PATH and not C_INCLUDE_PATH. In
// response_file, -I"i"n\c loses its quotes and backslash and becomes -Iinc; in
// nested_response_file, args.rsp leads to more.rsp, which holds -Iinc.
const command_case cases[] = {
    {"isystem", quoted_main, {"-isystem", "inc", "-c", "main.c"}, {}},
    {"isystem_joined", quoted_main, {"-isysteminc", "-c", "main.c"}, {}},
    {"idirafter", quoted_main, {"-idirafter", "inc", "-c", "main.c"}, {}},
    {"include_directory_equals", quoted_main, {"--include-directory=inc", "-c", "main.c"}, {}},
    {"include_directory_separate", quoted_main, {"--include-directory", "inc", "-c", "main.c"}, {}},
    {"iwithprefixbefore", quoted_main, {"-iprefix", "./", "-iwithprefixbefore", "inc", "-c", "main.c"}, {}},
    {"iwithprefix", quoted_main, {"-iprefix", "./", "-iwithprefix", "inc", "-c", "main.c"}, {}},
    {"isysroot", quoted_main, {"-isysroot", ".", "-I=/inc", "-c", "main.c"}, {}},
    {"sysroot", quoted_main, {"--sysroot=.", "-isystem", "$SYSROOT/inc", "-c", "main.c"}, {}},
    {"cpath", quoted_main, {"-c", "main.c"}, {{"CPATH", "inc"}}},
    {"c_include_path", quoted_main, {"-c", "main.c"}, {{"C_INCLUDE_PATH", "/nowhere:inc"}}},
    {"cplus_include_path", quoted_main, {"-x", "c++", "-c", "main.c"},
     {{"CPLUS_INCLUDE_PATH", "inc"}, {"C_INCLUDE_PATH", "/nowhere"}}},
    {"macro_defined_in_source",
     "#определить ЗАГОЛОВОК \"помощь.h\"\n#включить ЗАГОЛОВОК\nцел главная(пусто) { вернуть удвоить(0); }\n",
     {"-Iinc", "-c", "main.c"}, {}},
    // A macro's string that names a file of no text is no header.
    {"string_naming_a_file_of_no_text", "#определить ДАННЫЕ \"данные\"\n#включить \"помощь.h\"\n"
     "цел главная(пусто) { вернуть удвоить(0); }\n", {"-Iinc", "-c", "main.c"}, {}},
    {"macro_defined_on_command_line", "#включить HEADER\nцел главная(пусто) { вернуть удвоить(0); }\n",
     {"-Iinc", "-DHEADER=\"помощь.h\"", "-c", "main.c"}, {}},
    {"angle_brackets", "#включить <помощь.h>\nцел главная(пусто) { вернуть удвоить(0); }\n",
     {"-Iinc", "-c", "main.c"}, {}},
    {"response_file", quoted_main, {"@args.rsp"}, {}, "-c 'main.c'\n\t-I\"i\"n\\c\n"},
    {"nested_response_file", quoted_main, {"@args.rsp", "-c", "main.c"}, {}, "@more.rsp"},
};

TEST(launcher_command_line, finds_the_users_headers_as_the_compiler_does) {
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each row, so that a main.o from an earlier row cannot satisfy the
        // check below.
        temp_dir dir;
        std::filesystem::create_directories(dir.path() / "inc");
        write_file(dir / "inc/помощь.h", header);
        write_file(dir / "main.c", c.main);
        if (c.response_file != nullptr) write_file(dir / "args.rsp", c.response_file);
        write_file(dir / "more.rsp", "-Iinc");
        // These bytes are not valid UTF-8, since both are continuation bytes with no lead byte.
        // The file is there in every row, but only string_naming_a_file_of_no_text names it.
        write_file(dir / "данные", "\x80\x81");
        // What precedes "gcc" is for the launcher, what follows is the compiler's; the row's
        // arguments must therefore be appended last.
        std::vector<std::string> args = {"--def", pack_path("ru"), "gcc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = run_launcher(dir, args, "C.UTF-8", c.environment);
        EXPECT_EQ(run.status, 0) << run.output;
        // No row gives -o, so -c puts the object in the working directory under the source's base
        // name.
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "main.o"));
    }
}

TEST(launcher_command_line, maps_diagnostics_on_and_after_a_header_name_kept_as_written) {
    temp_dir dir;
    std::filesystem::create_directories(dir.path() / "inc");
    write_file(dir / "inc/помощь.h", header);
    write_file(dir / "main.c", "#включить <помощь.h> итог\nцел главная(пусто) { вернуть удвоить(итог); }\n");
    const auto run = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-Iinc", "-c", "main.c"});
    // The undeclared name makes the compile fail; the extra token alone is only a warning.
    EXPECT_NE(run.status, 0);
    // Every character of these lines takes one column.
    EXPECT_NE(run.output.find("main.c:1:22: warning: extra tokens"), std::string::npos) << run.output;
    // Column 38 follows the 37 characters up to and including the call's parenthesis. Counting
    // UTF-8 bytes would give a larger number, as each Cyrillic letter takes two.
    EXPECT_NE(run.output.find("main.c:2:38: error: ‘итог’ undeclared"), std::string::npos) << run.output;
}

TEST(launcher_command_line, writes_the_preprocessors_dependency_file_in_the_users_names) {
    // -MMD leaves out system headers, but a header found through -I is not one, so both forms must
    // list it.
    for (const std::string form : {"-Wp,-MD,main.d", "-Wp,-MMD,main.d"}) {
        SCOPED_TRACE(form);
        temp_dir dir;
        std::filesystem::create_directories(dir.path() / "inc");
        write_file(dir / "inc/помощь.h", header);
        write_file(dir / "main.c", quoted_main);
        // The -MT name differs from the -o name, so the rule's target shows that -MT took effect.
        const auto run = run_launcher(dir, {"--def", pack_path("ru"), "gcc", form, "-Iinc", "-MT", "target.o", "-c",
                                            "main.c", "-o", "main.o"});
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string deps = read_file(dir / "main.d");
        EXPECT_EQ(deps.find(dir.path().string()), std::string::npos) << deps;  // the mirror lies in TMPDIR
        EXPECT_NE(deps.find("target.o:"), std::string::npos) << deps;
        // The leading blank makes this match a relative name, not the tail of a longer path.
        EXPECT_NE(deps.find(" inc/помощь.h"), std::string::npos) << deps;
    }
}

TEST(launcher_command_line, stops_at_an_option_it_cannot_follow) {
    // The same request in two spellings: as two arguments, and joined in one.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-Xpreprocessor", "-Iinc"}, {"-Wp,-Iinc"}}) {
        SCOPED_TRACE(options.front());
        temp_dir dir;
        write_file(dir / "main.c", quoted_main);
        std::vector<std::string> args = {"--def", pack_path("ru"), "gcc"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("main.c");
        const auto run = run_launcher(dir, args);
        EXPECT_EQ(run.status, 1) << run.output;
        // GCC also exits with 1 on an error, so the status alone would not show who stopped. The
        // message names the first argument of the pair, as in "-Xpreprocessor:".
        EXPECT_NE(run.output.find("xlatsrc-cc: error: " + options.front() + ":"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace xlatsrc::test
