// The compiler's run under the launcher: dependency files name the user's
// files whatever the mirror's paths hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

const char* const header = "цел удвоить(цел число);\n";
const char* const main_c = "#включить \"помощь.h\"\nцел главная(пусто) { цел лишнее; вернуть удвоить(0); }\n";

// `command` run by the shell in `dir`, with `tmpdir` as the temporary directory.
process_result shell(const temp_dir& dir, const std::string& command, const std::string& tmpdir) {
    process_options options;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TMPDIR", tmpdir}};
    options.working_directory = dir.path().string();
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

}  // namespace
}  // namespace xlatsrc::test
