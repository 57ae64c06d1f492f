#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/definition_path.hpp"

namespace xlatsrc {
namespace {

struct path_case {
    const char* program;
    const char* name;
    path_style style;
    const char* expected;
};

void PrintTo(const path_case& c, std::ostream* os) { *os << c.program << " + " << c.name; }

class definition_path_test : public testing::TestWithParam<path_case> {};

TEST_P(definition_path_test, joins_the_name_to_the_program_directory) {
    const path_case& c = GetParam();
    EXPECT_EQ(definition_path(c.program, c.name, c.style), c.expected);
}

constexpr auto win = path_style::windows;
constexpr auto posix = path_style::posix;

INSTANTIATE_TEST_SUITE_P(cases, definition_path_test, testing::Values(
    path_case{"C:\\tools\\xlatsrc.exe", "default.def", win, "C:\\tools\\default.def"},
    path_case{"C:\\tools\\xlatsrc.exe", "ru.def", win, "C:\\tools\\ru.def"},
    path_case{"xlatsrc", "default.def", win, "default.def"},
    path_case{"tools/xlatsrc.exe", "default.def", win, "default.def"},
    path_case{"\\xlatsrc.exe", "default.def", win, "default.def"},
    path_case{"..\\bin\\xlatsrc", "sub\\ru.def", win, "..\\bin\\sub\\ru.def"},
    // On POSIX the slash separates too; a slash in front is the root.
    path_case{"tools/xlatsrc", "default.def", posix, "tools/default.def"},
    path_case{"/usr/bin/xlatsrc", "ru.def", posix, "/usr/bin/ru.def"},
    path_case{"/xlatsrc", "ru.def", posix, "/ru.def"},
    path_case{"xlatsrc", "ru.def", posix, "ru.def"},
    path_case{"a\\b/xlatsrc", "ru.def", posix, "a\\b/ru.def"},
    // Absolute names are used as they stand.
    path_case{"/usr/bin/xlatsrc", "/etc/ru.def", posix, "/etc/ru.def"},
    path_case{"C:\\tools\\xlatsrc.exe", "D:\\defs\\ru.def", win, "D:\\defs\\ru.def"},
    path_case{"C:\\tools\\xlatsrc.exe", "\\\\server\\defs\\ru.def", win, "\\\\server\\defs\\ru.def"},
    path_case{"C:\\tools\\xlatsrc.exe", "/defs/ru.def", win, "/defs/ru.def"}));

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

TEST_P(definition_candidates_test, tries_the_program_directory_then_the_installed_data) {
    const lookup_case& c = GetParam();
    EXPECT_EQ(definition_candidates(c.program, c.name, c.executable, c.style), c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, definition_candidates_test, testing::Values(
    // Found through the search path: the current directory, then the prefix.
    lookup_case{"xlatsrc", "default.def", "/usr/bin/xlatsrc", posix,
                {"default.def", "/usr/bin/../share/xlatsrc/default.def"}},
    // A symbolic link elsewhere: its directory, then the real program's prefix.
    lookup_case{"/home/u/bin/xlatsrc", "ru.def", "/opt/x/bin/xlatsrc", posix,
                {"/home/u/bin/ru.def", "/opt/x/bin/../share/xlatsrc/ru.def"}},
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
    lookup_case{"xlatsrc", "ru.def", "dir\\xlatsrc", posix, {"ru.def"}}));

}  // namespace
}  // namespace xlatsrc
