// The example programs: each translated with its language's pack, compiled,
// run, and its output compared with the one committed beside it.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"
#include "packs/packs.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

struct compilation {
    std::string compiler;
    std::vector<std::string> flags;  // before the source file
};

// How an example is compiled, by its extension: C examples are written in the
// part of C that C++ shares, so both compilers must take them.
std::vector<compilation> compilations_for(const fs::path& source) {
    if (source.extension() == ".c")
        return {{c_compiler(), {"-std=c17"}}, {cxx_compiler(), {"-x", "c++", "-std=c++17"}}};
    return {{cxx_compiler(), {"-std=c++17"}}};
}

class example : public testing::TestWithParam<std::string> {};

TEST_P(example, translates_compiles_and_prints_what_is_expected) {
    const fs::path source = source_dir() / "examples" / GetParam();
    const std::string language = source.parent_path().filename().string();
    const fs::path expected = fs::path(source).replace_extension(".out");
    temp_dir dir;
    const std::string translated = dir / source.filename().string();
    const auto translation = run_xlatsrc(dir, {source.string(), translated, pack_path(language).string()});
    ASSERT_EQ(translation.status, 0) << translation.output;

    for (const compilation& c : compilations_for(source)) {
        std::vector<std::string> command = {c.compiler};
        command.insert(command.end(), c.flags.begin(), c.flags.end());
        command.insert(command.end(), {"-Wall", "-Werror", "-o", dir / "program", translated});
        const auto compiled = run_process(command);
        ASSERT_EQ(compiled.status, 0) << c.compiler << "\n" << read_file(translated);
        const auto run = run_process({dir / "program"});
        EXPECT_EQ(run.status, 0) << c.compiler;
        EXPECT_EQ(console_text(run.output), read_file(expected)) << c.compiler;
    }
}

INSTANTIATE_TEST_SUITE_P(examples, example, testing::ValuesIn(example_names()),
                         [](const auto& info) { return test_name(info.param); });

// Without a definition file argument the program uses default.def beside it,
// which is the Russian pack: the committed copy and the one the build placed.
TEST(default_pack, is_the_russian_pack) {
    const std::string russian = read_file(pack_path("ru"));
    EXPECT_EQ(read_file(source_dir() / "definitions" / "default.def"), russian);
    EXPECT_EQ(read_file(fs::path(xlatsrc_binary()).parent_path() / "default.def"), russian);
    const std::string hello = (source_dir() / "examples" / "ru" / "hello.c").string();
    temp_dir dir;
    ASSERT_EQ(run_xlatsrc(dir, {hello, "default.c"}).status, 0);
    ASSERT_EQ(run_xlatsrc(dir, {hello, "ru.c", pack_path("ru").string()}).status, 0);
    EXPECT_EQ(read_file(dir / "default.c"), read_file(dir / "ru.c"));
}

}  // namespace
}  // namespace xlatsrc::test
