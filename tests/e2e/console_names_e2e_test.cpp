// The names in the console lines, on a terminal and elsewhere: a name that
// holds escape sequences or line breaks must not act on the terminal, and a
// build log must still get the names byte for byte.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

// Runs xlatsrc in `dir` with its standard output on a new terminal; what it
// wrote there, line ends as the program wrote them.
std::string run_on_terminal(const temp_dir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {xlatsrc_binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> arg_pointers;
    for (auto& arg : argv) arg_pointers.push_back(arg.data());
    arg_pointers.push_back(nullptr);
    std::string locale = "LC_ALL=C.UTF-8";
    char* environment[] = {locale.data(), nullptr};

    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return "forkpty failed";
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) == 0) ::execve(arg_pointers[0], arg_pointers.data(), environment);
        ::_exit(127);
    }
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        break;  // EIO once the program has closed its side
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string lines;  // the terminal ends lines with CR LF
    for (const char c : output)
        if (c != '\r') lines += c;
    return lines;
}

TEST(console_names_e2e, control_characters_are_escaped_on_a_terminal_only) {
    temp_dir dir;
    const std::string input = "in\x1b]0;owned\x07.c";
    const std::string output = "out.c\nGenerated: forged.c";
    write_file(dir / "d.def", definition_text("", {}));
    write_file(dir / input, "x");
    const std::vector<std::string> args = {input, output, dir / "d.def"};

    EXPECT_EQ(run_on_terminal(dir, args),
              banner + "Processing: in\\033]0;owned\\a.c\nGenerated: out.c\\nGenerated: forged.c\n");
    std::filesystem::remove(dir / output);
    const auto logged = run_xlatsrc(dir, args);
    EXPECT_EQ(logged.status, 0);
    EXPECT_EQ(logged.output, banner + "Processing: " + input + "\nGenerated: " + output + "\n");
}

}  // namespace
}  // namespace xlatsrc::test
