/*
 * Runs the compiler as a child process and gathers what it writes on standard error through a
 * pipe. The child is started with its error stream on the pipe's write end; the launcher then
 * reads to the end of the pipe, reaps the child and turns its wait status into one number. Three
 * stop signals are ignored in the launcher from before the spawn until after the wait.
 */
#include "launcher/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace xlatsrc {

std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, std::string& failure) {
    int pipe_ends[2];
    // `O_CLOEXEC` keeps both ends out of the child except the copy that dup2 puts on standard
    // error.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The signals of a terminal's interrupt or a build tool's stop reach
    // the compiler, which ends; the launcher waits for it and cleans up.
    struct sigaction ignore {}, saved[3];
    ignore.sa_handler = SIG_IGN;
    const int stops[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int i = 0; i < 3; ++i) ::sigaction(stops[i], &ignore, &saved[i]);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so without this reset the compiler would ignore
    // the stops as well.
    for (const int stop : stops) sigaddset(&defaults, stop);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    const auto restore = [&] {
        for (int i = 0; i < 3; ++i) ::sigaction(stops[i], &saved[i], nullptr);
    };
    ::close(pipe_ends[1]);
    // `posix_spawnp` returns the error number itself, so `failure` is made from `spawned` rather
    // than `errno`.
    if (spawned != 0) {
        restore();
        ::close(pipe_ends[0]);
        failure = std::strerror(spawned);
        return std::nullopt;
    }
    compiler_run run{0, {}};
    char buffer[1 << 14];
    // Read to the end before waiting: a compiler that fills the pipe would block, and waitpid
    // would never return.
    for (;;) {
        const ssize_t count = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (count > 0) {
            run.errors.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    restore();
    // A compiler ended by SIGINT, signal 2, gives 130.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

bool errors_go_to_colour_terminal() {
    const char* term = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && term != nullptr && std::string_view(term) != "dumb";
}

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

}  // namespace xlatsrc
