// The compiler's command line as the launcher reads it: the values it must
// read as the compilers themselves do.
#include <gtest/gtest.h>

#include <string>

#include "launcher/compile_command.hpp"

namespace xlatsrc::test {
namespace {

TEST(compile_command, reads_the_tab_stop_as_the_compilers_do) {
    const struct {
        std::string option;
        unsigned expected;
    } cases[] = {
        {"-ftabstop=4", 4}, {"-ftabstop=1", 1}, {"-ftabstop=100", 100},
        // GCC and Clang ignore these and use 8.
        {"-ftabstop=0", 8}, {"-ftabstop=101", 8}, {"-ftabstop=100000000", 8}, {"-ftabstop=99999999999", 8},
    };
    for (const auto& c : cases) {
        const compile_command command = read_compile_command({"gcc", c.option, "-c", "main.c"});
        EXPECT_EQ(command.tab_stop, c.expected) << c.option;
    }
}

}  // namespace
}  // namespace xlatsrc::test
