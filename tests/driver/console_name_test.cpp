// Names shown on a terminal: control characters escaped, everything else,
// letters of any script included, as given.
#include "driver/console_name.hpp"

#include <gtest/gtest.h>

namespace xlatsrc {
namespace {

// One name and the form it must take on a terminal of the given encoding.
struct escape_case {
    const char* name;
    // May be null when the code page lookup finds nothing, so the loop checks it before use.
    const encoding* console;
    std::string given;
    std::string shown;
};

TEST(console_name, escapes_control_characters_only) {
    const encoding& utf8 = utf8_encoding();
    // Escapes are expected byte by byte: a short form such as \n where C has one, else three octal
    // digits, so 0x1B gives \033 and U+202E, the bytes E2 80 AE, gives \342\200\256. The same byte
    // can be a control or part of a letter: 9B is escaped after C2 but kept after D0. The literal
    // before "2J" is split because a hex escape would take in the 2.
    const escape_case cases[] = {
        {"plain", &utf8, "src/main.c", "src/main.c"},
        {"letters of other scripts", &utf8, "исходник/главный.c", "исходник/главный.c"},
        {"a sequence that retitles the terminal", &utf8, "a\x1b]0;owned\x07.c", "a\\033]0;owned\\a.c"},
        {"a sequence that clears it", &utf8, "\x1b[2J\x1b[H.c", "\\033[2J\\033[H.c"},
        {"a line break that forges a line", &utf8, "x.c\nGenerated: y.c", "x.c\\nGenerated: y.c"},
        {"tab, carriage return, delete", &utf8, "a\tb\rc\x7f", "a\\tb\\rc\\177"},
        {"a C1 control in UTF-8", &utf8, "a\xc2\x9b" "2J", "a\\302\\2332J"},
        {"a letter that ends in the same byte", &utf8, "\xd0\x9b", "\xd0\x9b"},  // Л
        {"CP1251 letters in 0x80-0x9F", find_code_page(1251), "\x80\x9f", "\x80\x9f"},
        {"a Shift JIS trail byte like a control", find_code_page(932), "\x81\x7f", "\x81\x7f"},
        {"a control in Shift JIS", find_code_page(932), "a\x1b", "a\\033"},
        {"backslashes stay", &utf8, "C:\\dir\\x.c", "C:\\dir\\x.c"},
        {"a right-to-left override", &utf8, "a\u202Etxt.exe", "a\\342\\200\\256txt.exe"},
        {"an isolate and its end", &utf8, "\u2067x\u2069", "\\342\\201\\247x\\342\\201\\251"},
        {"punctuation beside the overrides", &utf8, "a\u2014b\u2070", "a\u2014b\u2070"},
    };
    for (const escape_case& c : cases) {
        // Ends the test here, since the next line dereferences the pointer.
        ASSERT_NE(c.console, nullptr) << c.name;
        EXPECT_EQ(escaped_controls(c.given, *c.console), c.shown) << c.name;
    }
}

// The flag alone decides: the same name and encoding give the raw bytes with false and the escaped
// ones with true.
TEST(console_name, shows_names_as_given_where_the_console_is_no_terminal) {
    const std::string name = "a\x1b[2J\nb.c";
    EXPECT_EQ(console_names(false, utf8_encoding())(name), name);
    EXPECT_EQ(console_names(true, utf8_encoding())(name), "a\\033[2J\\nb.c");
}

}  // namespace
}  // namespace xlatsrc
