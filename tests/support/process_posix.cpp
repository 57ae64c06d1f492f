/*
 * Starts children with fork and execve and gathers what they write through two pipes.
 * start_process returns a running_process that owns the child's pid and both read ends; wait
 * drains the pipes to their end and only then reaps the child. A pid of -1 marks an object whose
 * child was moved away or already reaped, and turns kill, wait and the destructor into no-ops.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/process.hpp"

extern char** environ;

namespace xlatsrc::test {

namespace {

// Sanitizer settings reach the child, so that a sanitized build reports what
// it finds in the program the tests run.
bool is_inherited(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    // "SAN_OPTIONS" alone is 11 characters, so a prefix is required: ASAN_OPTIONS, with 12,
    // passes.
    return name == "PATH" || (name.ends_with("SAN_OPTIONS") && name.size() > 11);
}

}  // namespace

running_process start_process(const std::vector<std::string>& argv, const process_options& options) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (is_inherited(*entry)) environment.emplace_back(*entry);
    for (const auto& [name, value] : options.environment) environment.push_back(name + "=" + value);
    // Pointers are taken only once the strings are all in place, as a growing vector would move
    // them.
    std::vector<char*> env_pointers, arg_pointers;
    for (auto& entry : environment) env_pointers.push_back(entry.data());
    env_pointers.push_back(nullptr);
    std::vector<std::string> args = argv;
    for (auto& arg : args) arg_pointers.push_back(arg.data());
    arg_pointers.push_back(nullptr);

    int pipe_ends[2], error_ends[2];
    // Close-on-exec drops the child's original descriptors at execve, while the dup2 copies stay
    // open. A stray copy of a write end would keep wait from seeing the end of output.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0 || ::pipe2(error_ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start a process");
    if (child == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::dup2(error_ends[1], STDERR_FILENO);
        if (!options.input_file.empty()) {
            // Opened before chdir, so a relative input file is looked up in the test's directory,
            // not the child's.
            const int input = ::open(options.input_file.c_str(), O_RDONLY);
            if (input < 0 || ::dup2(input, STDIN_FILENO) < 0) ::_exit(127);
        }
        if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0)
            ::_exit(127);
        // An ignored signal stays ignored across execve, so a write beyond the limit fails with an
        // error the program can handle instead of killing it.
        if (options.file_size_limit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*options.file_size_limit, *options.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    ::close(error_ends[1]);
    return running_process(child, pipe_ends[0], error_ends[0]);
}

running_process::running_process(running_process&& other) noexcept
    : pid_(other.pid_), output_(other.output_), errors_(other.errors_) {
    // The moved-from object must forget the child, or its destructor would kill it.
    other.pid_ = -1;
    other.output_ = -1;
    other.errors_ = -1;
}

running_process::~running_process() {
    if (pid_ > 0) {
        kill();
        wait();
    }
}

void running_process::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

process_result running_process::wait() {
    process_result result;
    if (pid_ <= 0) return result;
    // Both pipes at once, so that a child that fills one is never left waiting.
    pollfd ends[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    std::string* texts[2] = {&result.output, &result.errors};
    char buffer[4096];
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // poll skips negative descriptors, which is how a finished pipe drops out. A hangup
            // also sets revents, so the remaining bytes are read before read returns 0.
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            const ssize_t count = ::read(ends[i].fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                ends[i].fd = -1;
                continue;
            }
            texts[i]->append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(output_);
    ::close(errors_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the pid may be given to another process; clearing it keeps a later kill from
    // reaching that one.
    pid_ = -1;
    output_ = -1;
    errors_ = -1;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

process_result run_process(const std::vector<std::string>& argv, const process_options& options) {
    return start_process(argv, options).wait();
}

}  // namespace xlatsrc::test
