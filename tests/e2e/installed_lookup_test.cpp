// Where a staged install finds its definition files: beside the program as
// the command names it, then in <prefix>/share/xlatsrc.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

// Installed by the install.stage test, which CTest runs first.
const fs::path prefix = XLATSRC_STAGED_PREFIX;

const char* const native_source = "цел главная(пусто) { вернуть 0; }";
const char* const with_default_def = "int main(void) { return 0; } ";
const char* const with_local_def = "long main(void) { return 0; } ";

// How the command names the program.
enum class invocation {
    search_path,  // its bare name, found through PATH
    absolute,     // <prefix>/bin/xlatsrc
    link,         // links/xlatsrc, a symbolic link to it in the working directory
};

struct lookup_case {
    const char* name;
    invocation how;
    std::vector<std::string> args;           // after the program
    std::vector<std::string> local_defs;     // files, relative to the working directory,
                                             // holding a definition that makes цел long
    const char* last_line;                   // of the console output
    const char* output;                      // out.c afterwards; nullptr: absent
};

void PrintTo(const lookup_case& c, std::ostream* os) { *os << c.name; }

class installed_lookup : public testing::TestWithParam<lookup_case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(prefix / "bin/xlatsrc"))
            << "no staged install in " << prefix << "; run the tests through ctest";
        ASSERT_TRUE(fs::exists(prefix / "share/xlatsrc/default.def"));
        ASSERT_FALSE(fs::exists(prefix / "bin/default.def"));
        write_file(dir / "in.c", native_source);
        fs::create_directory(dir.path() / "links");
        fs::create_symlink(prefix / "bin/xlatsrc", dir.path() / "links/xlatsrc");
    }

    process_result run(const lookup_case& c) {
        std::string command = "PATH='" + (prefix / "bin").string() + "':/usr/bin:/bin; exec ";
        switch (c.how) {
        case invocation::search_path: command += "xlatsrc"; break;
        case invocation::absolute: command += "'" + (prefix / "bin/xlatsrc").string() + "'"; break;
        case invocation::link: command += "links/xlatsrc"; break;
        }
        for (const auto& arg : c.args) command += " '" + arg + "'";
        return run_process({"/bin/sh", "-c", command},
                           {{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}});
    }

    temp_dir dir;
};

TEST_P(installed_lookup, finds_the_definition_file) {
    const lookup_case& c = GetParam();
    for (const auto& name : c.local_defs) {
        fs::create_directories((dir.path() / name).parent_path());
        write_file(dir / name, definition_text("", {{"цел", "long"}, {"главная", "main"},
                                                    {"пусто", "void"}, {"вернуть", "return"}}));
    }
    const auto result = run(c);
    EXPECT_EQ(result.output, banner + "Processing: " + c.args[0] + "\n" + c.last_line + "\n");
    EXPECT_EQ(result.status, std::string_view(c.last_line).starts_with("Generated") ? 0 : 1);
    if (c.output)
        EXPECT_EQ(read_file(dir / "out.c"), c.output);
    else
        EXPECT_FALSE(fs::exists(dir.path() / "out.c"));
}

INSTANTIATE_TEST_SUITE_P(cases, installed_lookup, testing::Values(
    lookup_case{"two_arguments_through_the_search_path", invocation::search_path,
                {"in.c", "out.c"}, {}, "Generated: out.c", with_default_def},
    lookup_case{"named_through_the_search_path", invocation::search_path,
                {"in.c", "out.c", "default.def"}, {}, "Generated: out.c", with_default_def},
    lookup_case{"two_arguments_by_absolute_path", invocation::absolute,
                {"in.c", "out.c"}, {}, "Generated: out.c", with_default_def},
    lookup_case{"two_arguments_through_a_link", invocation::link,
                {"in.c", "out.c"}, {}, "Generated: out.c", with_default_def},
    // The program's directory as the command names it comes first.
    lookup_case{"the_current_directory_first", invocation::search_path,
                {"in.c", "out.c"}, {"default.def"}, "Generated: out.c", with_local_def},
    lookup_case{"the_links_directory_first", invocation::link,
                {"in.c", "out.c", "default.def"}, {"links/default.def"}, "Generated: out.c",
                with_local_def},
    // Beside the program by absolute path is <prefix>/bin, not the current directory.
    lookup_case{"not_the_current_directory_by_absolute_path", invocation::absolute,
                {"in.c", "out.c"}, {"default.def"}, "Generated: out.c", with_default_def},
    lookup_case{"a_relative_subdirectory_name", invocation::search_path,
                {"in.c", "out.c", "sub/x.def"}, {"sub/x.def"}, "Generated: out.c",
                with_local_def},
    // In neither place.
    lookup_case{"a_name_in_neither_place", invocation::search_path,
                {"in.c", "out.c", "nope.def"}, {}, "Cannot open definition file", nullptr},
    lookup_case{"a_name_in_neither_place_through_a_link", invocation::link,
                {"in.c", "out.c", "nope.def"}, {}, "Cannot open definition file", nullptr},
    // An absolute name is looked for nowhere else, though the data
    // directory holds a file of that name.
    lookup_case{"a_missing_absolute_name", invocation::search_path,
                {"in.c", "out.c", "/nonexistent-xlatsrc-dir/default.def"}, {}, "Cannot open definition file", nullptr},
    // The definition file is still opened first: found in the data
    // directory, the missing input is the failure.
    lookup_case{"then_the_input", invocation::search_path,
                {"missing.c", "out.c"}, {}, "Cannot open input file", nullptr}),
    [](const testing::TestParamInfo<lookup_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
