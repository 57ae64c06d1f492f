// Runs a program as a child process with an explicit environment and
// collects its standard output, its standard error and its exit status; or
// starts it and lets the test act while it runs (POSIX only).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xlatsrc::test {

struct process_options {
    // The child's whole environment besides PATH (and the sanitizers'
    // *SAN_OPTIONS; on Windows the few variables the system itself needs):
    // nothing else is inherited, so a test never depends on the runner's
    // locale.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string working_directory;  // empty: the test's own
    // Largest file the child may write (RLIMIT_FSIZE, with SIGXFSZ ignored);
    // POSIX only.
    std::optional<unsigned long long> file_size_limit;
    // Windows only: the child's ANSI code page, from which a Windows program
    // takes its locale (0 stands for none, as for the "C" locale); nothing
    // keeps ours. Where it cannot be had, the run fails with a message.
    std::optional<unsigned> ansi_code_page = {};
    // A file that the child reads as its standard input; empty: none (POSIX:
    // ours). On Windows not for a child of another ANSI code page.
    std::string input_file = {};
    // Windows only: the child writes its standard output to a console (a
    // screen buffer of a console of ours), and the result's output is the
    // text the console then shows, each line with its trailing blanks
    // dropped and ended by LF.
    bool console = false;
};

struct process_result {
    int status = -1;     // the exit status; -1 when the child did not exit normally
                         // (on Windows also when it could not be run as asked)
    std::string output;  // everything written to standard output
    std::string errors = {};  // everything written to standard error
};

process_result run_process(const std::vector<std::string>& argv, const process_options& options = {});

// A child started by start_process. A child still running when the object
// goes is killed and reaped.
class running_process {
public:
    running_process(int pid, int output, int errors) : pid_(pid), output_(output), errors_(errors) {}
    running_process(running_process&& other) noexcept;
    running_process& operator=(running_process&&) = delete;
    ~running_process();

    int pid() const { return pid_; }
    // Sends SIGKILL.
    void kill();
    // Waits for the child to end; its status is -1 when a signal ended it.
    process_result wait();

private:
    int pid_;
    int output_;  // the read end of the child's standard output
    int errors_;  // the read end of the child's standard error
};

running_process start_process(const std::vector<std::string>& argv, const process_options& options = {});

}  // namespace xlatsrc::test
