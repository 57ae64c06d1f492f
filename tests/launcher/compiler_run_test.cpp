// The compiler's run under the launcher: dependency files name the user's
// files before anything is printed, whatever becomes of standard error or
// of the mirror's paths, or the compile fails; the compile ends when the
// compiler does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "launcher/launcher_test_support.hpp"
#include "launcher/response_file.hpp"

namespace xlatsrc::test {
namespace {

const char* const header = "цел удвоить(цел число);\n";
const char* const main_c = "#включить \"помощь.h\"\nцел главная(пусто) { цел лишнее; вернуть удвоить(0); }\n";

// `command` run by the shell in `dir`, with `tmpdir` as the temporary directory.
process_result shell(const temp_dir& dir, const std::string& command, const std::string& tmpdir,
                     std::optional<unsigned long long> file_size_limit = {}) {
    process_options options;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TMPDIR", tmpdir}};
    options.working_directory = dir.path().string();
    options.file_size_limit = file_size_limit;
    return run_process({"/bin/sh", "-c", command}, options);
}

// A make rule with its lines joined and its blanks made single spaces.
std::string joined(const std::string& rule) {
    std::string out;
    for (std::size_t i = 0; i < rule.size(); ++i) {
        if (rule[i] == '\\' && i + 1 < rule.size() && rule[i + 1] == '\n') continue;
        const bool blank = rule[i] == ' ' || rule[i] == '\n';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : rule[i];
    }
    return out;
}

std::string launcher(const std::string& arguments) {
    return std::string(XLATSRC_CC_BINARY) + " --def " + pack_path("ru") + " " + arguments;
}

TEST(compiler_run, dependency_files_name_the_users_files) {
    const struct {
        const char* name;
        const char* tmpdir;  // in the test's directory
        const char* tail;    // of the shell's command after the launcher's
    } cases[] = {
        {"plain", "tmp", " 2>&1"},
        // The compilers write a backslash in a path as it is (GCC) or as a slash (Clang).
        {"backslash_in_tmpdir", "tm\\p d#ir", " 2>&1"},
        // Standard error closed before the warning comes: the launcher dies of
        // SIGPIPE as it prints, once the dependency file is rewritten.
        {"errors_cut_short", "tmp", " 2>&1 | true"},
    };
    for (const char* compiler : {"gcc", "clang-14"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(compiler) + " " + c.name);
            temp_dir dir;
            write_file(dir / "помощь.h", header);
            write_file(dir / "main.c", main_c);
            std::filesystem::create_directories(dir.path() / c.tmpdir);
            const auto run = shell(dir, launcher(std::string(compiler) + " -Wall -MMD -c main.c") + c.tail,
                                   dir / c.tmpdir);
            EXPECT_TRUE(std::filesystem::exists(dir / "main.o")) << run.output;
            const std::string dependencies = read_file(dir.path() / "main.d");
            EXPECT_EQ(joined(dependencies), "main.o: main.c помощь.h " + pack_path("ru") + " ") << run.output;
            EXPECT_EQ(dependencies.find("xlatsrc-cc"), std::string::npos) << dependencies;
        }
    }
}

// A dependency file that cannot be rewritten (a full disk, here the limit
// on a file's size below the rewritten file's) fails the compile, and leaves
// no object that a build tool would take as up to date.
TEST(compiler_run, a_dependency_file_that_cannot_be_rewritten_fails_the_compile) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
    // The definition's path is longer than the limit, and is added to the dependencies.
    std::filesystem::path long_directory = dir.path();
    for (int i = 0; i < 12; ++i) long_directory /= std::string(200, 'd');
    std::filesystem::create_directories(long_directory);
    const std::string def = (long_directory / "ru.def").string();
    std::filesystem::copy_file(pack_path("ru"), def);
    for (const char* output : {"-o main.o", ""}) {
        SCOPED_TRACE(output);
        const auto run = shell(dir, std::string(XLATSRC_CC_BINARY) + " --def " + def + " gcc -MMD -c " + output +
                                        " main.c 2>&1",
                               dir.path().string(), 2000);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, "xlatsrc-cc: error: cannot rewrite the dependency file main.d: File too large\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "main.o"));
        EXPECT_FALSE(std::filesystem::exists(dir / "main.d"));
    }
}

// A compiler that leaves a process behind holding its standard error: the
// compile ends when the compiler exits, with what it wrote until then.
TEST(compiler_run, ends_when_the_compiler_exits) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
    write_file(dir / "compiler", "#!/bin/sh\necho 'compiler: note: before exit' >&2\n"
                                 "sleep 30 >/dev/null &\necho $! > sleep.pid\nexit 3\n");
    std::filesystem::permissions(dir.path() / "compiler", std::filesystem::perms::owner_all);
    const auto start = std::chrono::steady_clock::now();
    const auto run = shell(dir, launcher("./compiler -c main.c 2>&1"), dir.path().string());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    run_process({"/bin/sh", "-c", "kill $(cat " + (dir / "sleep.pid") + ")"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.output.starts_with("compiler: note: before exit\n")) << run.output;
    EXPECT_LT(elapsed, std::chrono::seconds(10)) << "the launcher waited for the process left behind";
}

// Arguments that need each kind of escape, read back from a response file
// by both compilers as they were.
TEST(compiler_run, response_files_are_read_as_written) {
    temp_dir dir;
    write_file(dir / "main.c", "A|B|C|D.\n");
    const std::vector<std::string> args = {"-DA=a b\tc", "-DB='q' \"d\"", "-DC=\"s\\\\t\"", "-DD=", "-P"};
    write_file(dir / "args", response_file_text(args));
    for (const char* compiler : {"gcc", "clang-14"}) {
        const auto run = shell(dir, std::string(compiler) + " -E @args main.c", dir.path().string());
        EXPECT_EQ(run.status, 0) << compiler;
        EXPECT_NE(run.output.find("a b c|'q' \"d\"|\"s\\\\t\"|.\n"), std::string::npos) << compiler << "\n" << run.output;
    }
}

// Include directories that come twice in the mirrored command, once in the
// mirror, and make it too long for the system: passed in a response file.
TEST(compiler_run, a_long_command_line_goes_in_a_response_file) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { вернуть СЛОВА[0]; }\n");
    std::vector<std::string> args = {"--def", pack_path("ru"), "clang-14", "-E", "-P", "-DSLOVA=\"a b\\\\c\"", "main.c"};
    for (int i = 0; i < 6000; ++i) args.push_back("-Iinc/" + std::string(200, 'd') + std::to_string(i));
    const auto run = run_launcher(dir, args);
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 400));
    EXPECT_NE(run.output.find("{ return \"a b\\\\c\"[0]; }"), std::string::npos) << run.output.substr(0, 400);
}

// The include directories of a large build, none of them holding a header
// to translate, are passed once, as they stand: GCC hands all its options
// to its compiler proper in one variable, which the system bounds.
TEST(compiler_run, include_directories_without_translations_are_passed_once) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
    std::vector<std::string> args = {"--def", pack_path("ru"), "gcc", "-c", "main.c", "-o", "main.o"};
    for (int i = 0; i < 1500; ++i) {
        const std::string include = "include/" + std::string(60, 'd') + std::to_string(i);
        std::filesystem::create_directories(dir.path() / include);
        args.push_back("-I" + include);
    }
    const auto run = run_launcher(dir, args);
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 400);
}

}  // namespace
}  // namespace xlatsrc::test
