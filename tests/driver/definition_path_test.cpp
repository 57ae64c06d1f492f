/*
 * Checks how definition_path joins a definition name to the directory part of the program's path,
 * for both path styles. Each row of one table gives a style, a program, a name and the exact
 * string expected, and a single test runs them all. The style is an argument, so the Windows rows
 * run on any host.
 */
#include "tables/definition_path.hpp"

#include <gtest/gtest.h>

namespace xlatsrc {
namespace {

// The program is given as it was started; only the text up to its last separator can reach the
// result.
struct path_case {
    path_style style;
    const char* program;
    const char* name;
    const char* path;
};

// The directory is kept with its separator and the rest is dropped: on Windows a\b/xlatsrc.exe is
// cut after a\, so b/ goes too. A backslash that is the first character and the only separator
// counts as no directory in both styles, while a lone leading slash on POSIX does count. Windows
// names that start with a drive or with either slash are returned unchanged, even D:ru.def.
const path_case path_cases[] = {
    // Only the backslash separates on Windows.
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "default.def", "C:\\tools\\default.def"},
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "ru.def", "C:\\tools\\ru.def"},
    {path_style::windows, "xlatsrc", "default.def", "default.def"},
    {path_style::windows, "tools/xlatsrc.exe", "default.def", "default.def"},
    {path_style::windows, "\\xlatsrc.exe", "default.def", "default.def"},
    {path_style::windows, "..\\bin\\xlatsrc", "sub\\ru.def", "..\\bin\\sub\\ru.def"},
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "D:\\defs\\ru.def", "D:\\defs\\ru.def"},
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "\\\\server\\defs\\ru.def", "\\\\server\\defs\\ru.def"},
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "\\defs\\ru.def", "\\defs\\ru.def"},
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "/defs/ru.def", "/defs/ru.def"},
    {path_style::windows, "C:\\tools\\xlatsrc.exe", "D:ru.def", "D:ru.def"},
    {path_style::windows, "tools/bin\\xlatsrc.exe", "ru.def", "tools/bin\\ru.def"},
    {path_style::windows, "a\\b/xlatsrc.exe", "ru.def", "a\\ru.def"},
    {path_style::windows, "\\\\server\\share\\xlatsrc.exe", "default.def", "\\\\server\\share\\default.def"},
    {path_style::windows, "C:xlatsrc.exe", "default.def", "default.def"},
    // POSIX: the slash separates as well, and a name from the root stands as it is.
    {path_style::posix, "/usr/bin/xlatsrc", "default.def", "/usr/bin/default.def"},
    {path_style::posix, "tools/xlatsrc", "ru.def", "tools/ru.def"},
    {path_style::posix, "../bin\\xlatsrc", "sub/ru.def", "../bin\\sub/ru.def"},
    {path_style::posix, "xlatsrc", "default.def", "default.def"},
    {path_style::posix, "/xlatsrc", "default.def", "/default.def"},
    {path_style::posix, "\\xlatsrc", "default.def", "default.def"},
    {path_style::posix, "/usr/bin/xlatsrc", "/home/me/ru.def", "/home/me/ru.def"},
};

// A failure prints the program and the name, which tell the rows apart.
TEST(definition_path, joins_the_name_to_the_program_directory) {
    for (const path_case& c : path_cases)
        EXPECT_EQ(definition_path(c.program, c.name, c.style), c.path)
            << c.program << " + " << c.name;
}

}  // namespace
}  // namespace xlatsrc
