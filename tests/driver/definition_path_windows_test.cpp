// Where the Windows program looks for its definition file: only the
// backslash separates the program's directory.
#include "driver/definition_path.hpp"

#include <gtest/gtest.h>

namespace xlatsrc {
namespace {

struct definition_path_case {
    const char* program;
    const char* name;
    const char* expected;
};

TEST(definition_path_windows, joins_the_name_to_the_directory_up_to_the_last_backslash) {
    const definition_path_case cases[] = {
        {R"(C:\tools\xlatsrc.exe)", "default.def", R"(C:\tools\default.def)"},
        {R"(C:\tools\xlatsrc.exe)", "ru.def", R"(C:\tools\ru.def)"},
        {"xlatsrc", "default.def", "default.def"},                // found through the search path
        {"tools/xlatsrc.exe", "default.def", "default.def"},      // a slash separates nothing
        {R"(\xlatsrc.exe)", "default.def", "default.def"},        // the only backslash comes first
        {R"(..\bin\xlatsrc)", R"(sub\ru.def)", R"(..\bin\sub\ru.def)"},
        {R"(tools/bin\xlatsrc.exe)", "ru.def", R"(tools/bin\ru.def)"},
        {R"(a\b/xlatsrc.exe)", "ru.def", R"(a\ru.def)"},
        {R"(\\server\share\xlatsrc.exe)", "default.def", R"(\\server\share\default.def)"},
        {"C:xlatsrc.exe", "default.def", "default.def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " + " + c.name);
        EXPECT_EQ(definition_path(c.program, c.name, path_style::windows), c.expected);
    }
}

TEST(definition_path_windows, takes_an_absolute_name_as_it_stands) {
    for (const char* name : {R"(D:\defs\ru.def)", R"(\defs\ru.def)", "/defs/ru.def", "D:ru.def",
                             R"(\\server\share\ru.def)"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(definition_path(R"(C:\tools\xlatsrc.exe)", name, path_style::windows), name);
    }
}

}  // namespace
}  // namespace xlatsrc
