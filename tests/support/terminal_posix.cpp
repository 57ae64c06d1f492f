/*
 * Runs a program in a forked child on a new pseudo-terminal and collects what the parent reads
 * from its end. The argument and environment arrays are built before the fork, so the child has
 * only to change directory and execute. The output is read to its end before the child is waited
 * for, since a child that fills the terminal's buffer stops until someone reads.
 */
#include "support/terminal.hpp"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace xlatsrc::test {

std::string run_on_terminal(const std::vector<std::string>& argv,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& working_directory) {
    std::vector<std::string> args = argv, variables;
    std::vector<char*> arg_pointers, variable_pointers;
    for (auto& arg : args) arg_pointers.push_back(arg.data());
    arg_pointers.push_back(nullptr);
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    // Pointers are taken only once the vector is complete, as its growth would move the strings
    // they point into.
    for (auto& variable : variables) variable_pointers.push_back(variable.data());
    variable_pointers.push_back(nullptr);

    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return "forkpty failed";
    if (pid == 0) {
        if (::chdir(working_directory.c_str()) == 0)
            ::execve(arg_pointers[0], arg_pointers.data(), variable_pointers.data());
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
    // The status is collected so that no zombie stays behind, but the caller never sees it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string lines;
    for (const char c : output)
        if (c != '\r') lines += c;
    return lines;
}

}  // namespace xlatsrc::test
