// What xlatsrc-pack quotes of a pack (keys, values, the locale name) and the
// file names it prints: escaped on a terminal, so that a downloaded pack
// cannot hide the check's findings; byte for byte in a pipe.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"
#include "pack/pack_tool.hpp"
#include "support/terminal.hpp"

namespace xlatsrc::test {
namespace {

const std::string forged = "\x1b[1G\x1b[2K\x1b[32mevil.def: 0 errors, 0 warnings";
const std::string forged_shown = "\\033[1G\\033[2K\\033[32mevil.def: 0 errors, 0 warnings";

struct quoted_case {
    const char* name;
    std::vector<std::string> args;
    std::string raw;      // in a line of standard output or error
    std::string escaped;  // that part of it on a terminal
};

TEST(pack_terminal, quoted_text_is_escaped_on_a_terminal_only) {
    const quoted_case cases[] = {
        {"a key in the check's finding", {"check", "evil.def"}, "the key \"" + forged, "the key \"" + forged_shown},
        {"a key in a refusal", {"reverse", "evil.def"}, "the key \"" + forged, "the key \"" + forged_shown},
        {"a file name", {"check", "x\x1b[2K\u202E.def"}, "x\x1b[2K\u202E.def: error:",
         "x\\033[2K\\342\\200\\256.def: error:"},
    };
    for (const quoted_case& c : cases) {
        temp_dir dir;
        write_file(dir / "evil.def", "\xEF\xBB\xBFt\n\n" + forged + "\n\nx\ny\n");
        std::vector<std::string> argv = {pack_program()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const std::string shown = run_on_terminal(argv, {{"LC_ALL", "C.UTF-8"}}, dir.path().string());
        EXPECT_NE(shown.find(c.escaped), std::string::npos) << c.name << ": " << shown;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << c.name;
        const auto piped = run_process(argv, {{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}});
        EXPECT_EQ(piped.status, 1) << c.name;
        EXPECT_NE((piped.output + piped.errors).find(c.raw), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace xlatsrc::test
