// The mirror's paths found in a compiler's output as each system's
// compilers print them.
#include "launcher/printed_path.hpp"

#include <gtest/gtest.h>

#include <string>

namespace xlatsrc {
namespace {

TEST(printed_path, finds_the_mirror_in_each_spelling_of_its_path) {
    const std::string root = "C:/Users/Me/Temp/xlatsrc-cc/0123";
    struct case_ {
        const char* text;
        path_style style;
        std::size_t at;  // npos: not found
    };
    const case_ cases[] = {
        {"C:/Users/Me/Temp/xlatsrc-cc/0123/abs/C/x/main.c:3:5: error", path_style::windows, 0},
        {"C:\\Users\\Me\\Temp\\xlatsrc-cc\\0123\\abs\\C\\x\\main.c(3,5): error C2065", path_style::windows, 0},
        {"In file included from c:/Users/Me/Temp\\xlatsrc-cc/0123/abs/C/x/a.h:1:", path_style::windows, 22},
        // Another drive, another directory, or a POSIX system, where case and slashes count.
        {"D:/Users/Me/Temp/xlatsrc-cc/0123/abs", path_style::windows, std::string::npos},
        {"C:/Users/Me/Temp/xlatsrc-cc/012/abs", path_style::windows, std::string::npos},
        {"C:\\Users\\Me\\Temp\\xlatsrc-cc\\0123\\abs", path_style::posix, std::string::npos},
        {"c:/Users/Me/Temp/xlatsrc-cc/0123/abs", path_style::posix, std::string::npos},
    };
    for (const case_& c : cases) EXPECT_EQ(find_printed(c.text, root, 0, c.style), c.at) << c.text;
    EXPECT_EQ(held_spelling("c:\\Users\\Me\\Temp\\xlatsrc-cc\\0123\\abs\\C\\x\\main.c", root, path_style::windows),
              root + "/abs/C/x/main.c");
}

}  // namespace
}  // namespace xlatsrc
