#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tables/definition_path.hpp"

namespace xlatsrc {
namespace {

constexpr auto win = path_style::windows;
constexpr auto posix = path_style::posix;

struct lookup_case {
    const char* program;
    const char* name;
    std::optional<std::string> executable;
    path_style style;
    std::vector<std::string> expected;
};

void PrintTo(const lookup_case& c, std::ostream* os) {
    *os << c.program << " + " << c.name << " from " << c.executable.value_or("(unknown)");
}

class definition_candidates_test : public testing::TestWithParam<lookup_case> {};

TEST_P(definition_candidates_test, tries_the_program_directory_then_the_installed_data_then_the_current_directory) {
    const lookup_case& c = GetParam();
    EXPECT_EQ(definition_candidates(c.program, c.name, c.executable, c.style), c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, definition_candidates_test, testing::Values(
    // Found through the search path: the current directory, then the prefix.
    lookup_case{"xlatsrc", "default.def", "/usr/bin/xlatsrc", posix,
                {"default.def", "/usr/bin/../share/xlatsrc/default.def"}},
    // A symbolic link elsewhere: its directory, then the real program's prefix.
    lookup_case{"/home/u/bin/xlatsrc", "ru.def", "/opt/x/bin/xlatsrc", posix,
                {"/home/u/bin/ru.def", "/opt/x/bin/../share/xlatsrc/ru.def", "ru.def"}},
    lookup_case{"xlatsrc", "packs/ru.def", "/usr/bin/xlatsrc", posix,
                {"packs/ru.def", "/usr/bin/../share/xlatsrc/packs/ru.def"}},
    lookup_case{"xlatsrc", "ru.def", "/xlatsrc", posix, {"ru.def", "/../share/xlatsrc/ru.def"}},
    lookup_case{"xlatsrc.exe", "ru.def", "C:\\Program Files\\xlatsrc\\bin\\xlatsrc.exe", win,
                {"ru.def", "C:\\Program Files\\xlatsrc\\bin\\..\\share\\xlatsrc\\ru.def"}},
    lookup_case{"xlatsrc.exe", "ru.def", "C:/x/bin/xlatsrc.exe", win,
                {"ru.def", "C:/x/bin/..\\share\\xlatsrc\\ru.def"}},
    // An absolute name is the one place looked at.
    lookup_case{"xlatsrc", "/etc/ru.def", "/usr/bin/xlatsrc", posix, {"/etc/ru.def"}},
    lookup_case{"xlatsrc.exe", "D:\\ru.def", "C:\\x\\bin\\xlatsrc.exe", win, {"D:\\ru.def"}},
    // The system could not tell the program's file, or told no directory.
    lookup_case{"xlatsrc", "ru.def", std::nullopt, posix, {"ru.def"}},
    lookup_case{"xlatsrc", "ru.def", "xlatsrc", posix, {"ru.def"}},
    // A backslash is no separator of a POSIX executable path.
    lookup_case{"xlatsrc", "ru.def", "dir\\xlatsrc", posix, {"ru.def"}},
    // Started by a path with a directory, as build tools do: the current
    // directory comes last.
    lookup_case{"/opt/x/bin/xlatsrc", "my.def", "/opt/x/bin/xlatsrc", posix,
                {"/opt/x/bin/my.def", "/opt/x/bin/../share/xlatsrc/my.def", "my.def"}},
    lookup_case{"/opt/x/bin/xlatsrc", "./my.def", std::nullopt, posix,
                {"/opt/x/bin/./my.def", "./my.def"}},
    lookup_case{"C:\\x\\xlatsrc.exe", "sub\\my.def", std::nullopt, win,
                {"C:\\x\\sub\\my.def", "sub\\my.def"}}));

// A definition file named on a command line is a path as any other file
// argument; the installed packs come after it.
TEST(named_definition_candidates, the_name_as_given_then_the_installed_packs) {
    EXPECT_EQ(named_definition_candidates("/opt/x/bin/xlatsrc-cc", "de.def", "/opt/x/bin/xlatsrc-cc", posix),
              (std::vector<std::string>{"de.def", "/opt/x/bin/de.def", "/opt/x/bin/../share/xlatsrc/de.def"}));
    EXPECT_EQ(named_definition_candidates("xlatsrc-cc", "de.def", "/usr/bin/xlatsrc-cc", posix),
              (std::vector<std::string>{"de.def", "/usr/bin/../share/xlatsrc/de.def"}));
    EXPECT_EQ(named_definition_candidates("xlatsrc-cc", "/etc/de.def", "/usr/bin/xlatsrc-cc", posix),
              (std::vector<std::string>{"/etc/de.def"}));
}

TEST(pack_named_by, reads_name_lang_extension_as_the_editors_do) {
    const struct {
        const char* source;
        path_style style;
        std::optional<std::string> pack;
    } cases[] = {
        {"hallo.de.c", posix, "de.def"},
        {"src/util.ru.hpp", posix, "ru.def"},
        {"C:\\work\\main.zh.cpp", win, "zh.def"},
        {"lib.de/main.c", posix, std::nullopt},   // the directory's dots are not the name's
        {"main.c", posix, std::nullopt},
        {"main.DE.c", posix, std::nullopt},       // packs are named in lowercase
        {"main.test.c", posix, std::nullopt},     // four letters name no language
        {"main.de.txt", posix, std::nullopt},     // no source
        {".de.c", posix, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pack_named_by(c.source, c.style), c.pack) << c.source;
}

}  // namespace
}  // namespace xlatsrc
