// The names in the console lines, on a terminal and elsewhere: a name that
// holds escape sequences or line breaks must not act on the terminal, and a
// build log must still get the names byte for byte.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"
#include "support/terminal.hpp"

namespace xlatsrc::test {
namespace {

// Runs xlatsrc in `dir` with its standard output on a new terminal; what it
// wrote there.
std::string run_xlatsrc_on_terminal(const temp_dir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {xlatsrc_binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_on_terminal(argv, {{"LC_ALL", "C.UTF-8"}}, dir.path().string());
}

TEST(console_names_e2e, control_characters_are_escaped_on_a_terminal_only) {
    temp_dir dir;
    const std::string input = "in\x1b]0;owned\x07.c";
    const std::string output = "out.c\nGenerated: forged.c";
    write_file(dir / "d.def", definition_text("", {}));
    write_file(dir / input, "x");
    const std::vector<std::string> args = {input, output, dir / "d.def"};

    EXPECT_EQ(run_xlatsrc_on_terminal(dir, args),
              banner + "Processing: in\\033]0;owned\\a.c\nGenerated: out.c\\nGenerated: forged.c\n");
    std::filesystem::remove(dir / output);
    const auto logged = run_xlatsrc(dir, args);
    EXPECT_EQ(logged.status, 0);
    EXPECT_EQ(logged.output, banner + "Processing: " + input + "\nGenerated: " + output + "\n");
}

// A key, a locale name or a file name quoted on standard error: escaped on a
// terminal (a key that moved the cursor and cleared the line hid the error
// itself), byte for byte in a pipe.
struct quoted_case {
    const char* name;
    std::string definition;  // d.def
    std::string input;       // the input's name; a missing file
    std::string raw;         // in the line on standard error
    std::string escaped;     // that part of it on a terminal
};

TEST(console_names_e2e, keys_locales_and_names_on_standard_error_are_escaped_on_a_terminal_only) {
    const std::string forged = "\x1b[1G\x1b[2K\x1b[32mevil.def: 0 errors";
    const std::string forged_shown = "\\033[1G\\033[2K\\033[32mevil.def: 0 errors";
    const quoted_case cases[] = {
        {"a key", "\xEF\xBB\xBFt\n\n" + forged + "\n\nx\ny\n", "in.c", "the key \"" + forged,
         "the key \"" + forged_shown},
        {"a locale name", "\xEF\xBB\xBFt\n\x1b[2Kru\n", "in.c", "the locale \"\x1b[2Kru\"",
         "the locale \"\\033[2Kru\""},
        {"a file name", definition_text("", {}), "in\x1b[2K.c", "xlatsrc: in\x1b[2K.c: error:",
         "xlatsrc: in\\033[2K.c: error:"},
        {"a bidirectional override", definition_text("", {}), "in\u202Ec.c", "xlatsrc: in\u202Ec.c: error:",
         "xlatsrc: in\\342\\200\\256c.c: error:"},
    };
    for (const quoted_case& c : cases) {
        temp_dir dir;
        write_file(dir / "in.c", "x");
        write_file(dir / "d.def", c.definition);
        const std::vector<std::string> args = {c.input, "out.c", "d.def"};
        const std::string shown = run_xlatsrc_on_terminal(dir, args);
        EXPECT_NE(shown.find(c.escaped), std::string::npos) << c.name << ": " << shown;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << c.name;
        const auto piped = run_xlatsrc(dir, args);
        EXPECT_EQ(piped.status, 1) << c.name;
        EXPECT_NE(piped.errors.find(c.raw), std::string::npos) << c.name << ": " << piped.errors;
    }
}

}  // namespace
}  // namespace xlatsrc::test
