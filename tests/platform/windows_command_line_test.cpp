// The Windows command line, as the C runtime splits it again.
#include "platform/windows_command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xlatsrc::platform {
namespace {

TEST(windows_command_line, quotes_what_the_runtime_would_split_or_change) {
    struct case_ {
        std::vector<std::string> args;
        std::string line;
    };
    const case_ cases[] = {
        {{"gcc", "-c", "main.c"}, R"(gcc -c main.c)"},
        {{"gcc", ""}, R"(gcc "")"},
        {{"C:\\Program Files\\cc.exe", "a b"}, R"("C:\Program Files\cc.exe" "a b")"},
        {{"-DX=\"1\""}, R"("-DX=\"1\"")"},
        // Backslashes are doubled before a quote only, the closing one included.
        {{"dir\\", "dir with space\\"}, R"(dir\ "dir with space\\")"},
        {{"a\\\"b"}, R"("a\\\"b")"},
        // A tab, a line feed and a vertical tab end an argument for some parsers.
        {{"a\tb", "a\nb", "a\vb"}, "\"a\tb\" \"a\nb\" \"a\vb\""},
    };
    for (const case_& c : cases) EXPECT_EQ(windows_command_line(c.args), c.line) << c.line;
}

}  // namespace
}  // namespace xlatsrc::platform
