/*
 * Starts child programs with posix_spawnp, moves their data through pipes and turns their wait
 * statuses into exit numbers. run_compiler spawns a child whose standard error goes to a pipe, and
 * read_until_exit passes that on piece by piece until the child has been reaped. piped_process
 * keeps its child across calls: the constructor spawns it, write feeds it, and finish, which the
 * destructor calls too, closes the pipes and reaps it. Both ways of waiting use a descriptor that
 * polls as readable on exit where the system gives one. error_spool holds text in a nameless file
 * and then in memory, to be copied out in the order it came.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/platform.hpp"

extern char** environ;

namespace xlatsrc::platform {

namespace {

// A native_file that becomes readable when `child` exits (Linux 5.3 on);
// -1 where the system has none.
int exit_native_file(pid_t child) {
#ifdef SYS_pidfd_open
    // A kernel without this call makes it return -1 as well, so callers test the result at run
    // time and not only the build.
    return static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
    (void)child;
    return -1;
#endif
}

// Whether `child` has exited, reaped into `status` if so.
bool reaped(pid_t child, int& status) {
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    // With WNOHANG, waitpid gives 0 while the child still runs; that and an error both count as
    // not exited.
    return done == child;
}

// Passes what `pipe` holds to `errors` until it is empty or closed.
void drain(int pipe, const error_reader& errors) {
    ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) | O_NONBLOCK);
    // Reads no longer block by now: a process that outlives the child may hold the write end open,
    // and a blocking read on the empty pipe would wait for it. An empty pipe gives EAGAIN, which
    // ends the loop like a closed one.
    char buffer[1 << 14];
    for (;;) {
        const ssize_t count = ::read(pipe, buffer, sizeof buffer);
        if (count > 0) {
            errors(std::string_view(buffer, static_cast<std::size_t>(count)));
        } else if (count == 0 || errno != EINTR) {
            return;
        }
    }
}

// Reads the child's standard error from `pipe` until the child has exited
// (not until every process holding the pipe has closed it: one that the
// compiler left running would hold the compile up); the child's wait status.
int read_until_exit(pid_t child, int pipe, const error_reader& errors) {
    const int exited = exit_native_file(child);
    int status = 0;
    bool done = false;
    char buffer[1 << 14];
    for (;;) {
        // Without an exit native_file, the child is looked at now and then.
        pollfd watched[2] = {{pipe, POLLIN, 0}, {exited, POLLIN, 0}};
        // With an exit descriptor, poll watches both entries without a limit. Without one, the
        // count of 1 hides the second entry, and the 50 ms limit brings the loop round to reaped()
        // even if the child writes nothing.
        const int ready = ::poll(watched, exited >= 0 ? 2 : 1, exited >= 0 ? -1 : 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t count = ::read(pipe, buffer, sizeof buffer);
            if (count > 0) errors(std::string_view(buffer, static_cast<std::size_t>(count)));
            // A closed pipe does not mean that the child has exited: `done` stays false, and the
            // waitpid after the loop blocks until it has.
            if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) break;  // closed
        }
        const bool gone = exited >= 0 ? ready > 0 && watched[1].revents != 0 : reaped(child, status);
        if (gone) {
            // The exit descriptor only tells of the exit and leaves the child to be reaped below,
            // whereas reaped() has already collected it into `status`.
            done = exited < 0;
            // The read above takes at most 16 KiB, so the child's last output may still be in the
            // pipe when its exit is seen.
            drain(pipe, errors);
            break;
        }
    }
    if (exited >= 0) ::close(exited);
    // Skipped once the child is reaped, as a second waitpid would find no such child.
    while (!done && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, const error_reader& errors,
                                         std::string& failure, const std::vector<std::string>& unset) {
    int pipe_ends[2];
    // Close-on-exec keeps both ends out of the started program; the copy that dup2 makes on
    // standard error lacks the flag and stays open there.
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
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        const std::string_view name = entry.substr(0, entry.find('='));
        // Whole names are compared: `unset` holding "CC" drops "CC=gcc" but keeps
        // "CCACHE_DIR=/tmp".
        if (std::find(unset.begin(), unset.end(), name) == unset.end()) environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    // The signals of a terminal's interrupt or a build tool's stop reach
    // the compiler, which ends; the launcher waits for it and cleans up.
    struct sigaction ignore {}, saved[3];
    ignore.sa_handler = SIG_IGN;
    const int stops[3] = {SIGINT, SIGTERM, SIGHUP};
    // Done before the spawn, so that a signal arriving just after it cannot end the launcher while
    // the compiler runs.
    for (int i = 0; i < 3; ++i) ::sigaction(stops[i], &ignore, &saved[i]);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so the child must have these three set back to
    // their defaults, or an interrupt would not end it.
    for (const int stop : stops) sigaddset(&defaults, stop);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environment.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    const auto restore = [&] {
        for (int i = 0; i < 3; ++i) ::sigaction(stops[i], &saved[i], nullptr);
    };
    ::close(pipe_ends[1]);
    // posix_spawnp returns its error number, so `failure` is made from that and not from errno.
    if (spawned != 0) {
        restore();
        ::close(pipe_ends[0]);
        failure = std::strerror(spawned);
        return std::nullopt;
    }
    const int status = read_until_exit(child, pipe_ends[0], errors);
    ::close(pipe_ends[0]);
    restore();
    // An exit with 1 gives 1; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
    return compiler_run{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

namespace {

// A file of the system's temporary directory that has no name, or has
// lost it: gone when it is closed.
int unnamed_temporary() {
    const std::string directory = temporary_directory();
#ifdef O_TMPFILE
    // Not every file system supports this flag; a failure falls through to a named file that is
    // unlinked at once.
    const int file = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0) return file;
#endif
    std::string name = directory + "/xlatsrc-cc-errors.XXXXXX";
    // mkostemp writes the chosen name over the X's in place, so `name` must be a modifiable
    // string, and the unlink then sees the real name.
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

}  // namespace

error_spool::error_spool() : file_(unnamed_temporary()) {}

error_spool::~error_spool() {
    if (file_ >= 0) ::close(static_cast<int>(file_));
}

void error_spool::write(std::string_view text) {
    // Once a write has failed, the rest is held in memory, after the file's part.
    while (file_ >= 0 && memory_.empty() && !text.empty()) {
        const ssize_t count = ::write(static_cast<int>(file_), text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        // `text` has by now lost the part that was written, so only the remainder goes to memory,
        // and a non-empty memory_ keeps later calls away from the file.
        if (count <= 0) break;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    memory_ += text;
}

void error_spool::copy_to_errors() {
    // Writing left the file offset at the end, so reading has to start by going back to 0.
    if (file_ >= 0 && ::lseek(static_cast<int>(file_), 0, SEEK_SET) == 0) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t count = ::read(static_cast<int>(file_), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            std::fwrite(buffer, 1, static_cast<std::size_t>(count), stderr);
        }
    }
    std::fwrite(memory_.data(), 1, memory_.size(), stderr);
    std::fflush(stderr);
    // Only the memory part is dropped; the file keeps its bytes, so a second call would copy them
    // again.
    memory_.clear();
}

bool errors_go_to_colour_terminal() {
    const char* term = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && term != nullptr && std::string_view(term) != "dumb";
}

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

namespace {

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

piped_process::piped_process(const std::vector<std::string>& args,
                             const std::optional<std::vector<std::string>>& environment) {
    int to_child[2], from_child[2];
    if (args.empty()) throw std::runtime_error("no program to start");
    // Close-on-exec matters here: a child that held the write end of its own input would never see
    // that input end.
    if (::pipe2(to_child, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
    if (::pipe2(from_child, O_CLOEXEC) != 0) {
        // Saved first, as the calls to close may change errno.
        const int error = errno;
        ::close(to_child[0]);
        ::close(to_child[1]);
        throw std::runtime_error(std::strerror(error));
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // An empty list differs from no list: it starts the program with no variables, while nullopt
    // passes on ours.
    if (environment) {
        for (const std::string& entry : *environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }
    // A broken pipe that we ignore is no reason for the child to ignore one.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(),
                                       environment ? envp.data() : environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    if (spawned != 0) {
        ::close(to_child[1]);
        ::close(from_child[0]);
        throw std::runtime_error(std::strerror(spawned));
    }
    // The members are set only once the spawn has succeeded. A constructor that throws runs no
    // destructor, which is why the failure paths above close the pipe ends themselves.
    id_ = child;
    input_ = to_child[1];
    output_ = from_child[0];
}

// After an earlier finish this does nothing more, since both descriptors are -1 and reaped_ is
// set.
piped_process::~piped_process() { finish(0); }

bool piped_process::write(std::string_view bytes) {
    if (input_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t count = ::write(static_cast<int>(input_), bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            // A program that has stopped reading shows up here as EPIPE only while SIGPIPE is
            // ignored (see ignore_broken_pipes); by default the signal would end this process.
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

int piped_process::finish(int timeout_ms) {
    // Closed before the wait, because the end of its input is what tells the program to exit by
    // itself.
    if (input_ >= 0) ::close(static_cast<int>(input_));
    input_ = -1;
    int status = 0;
    if (!reaped_ && id_ > 0) {
        const auto child = static_cast<pid_t>(id_);
        const int exited = exit_native_file(child);
        if (exited >= 0) {
            pollfd wait{exited, POLLIN, 0};
            while (::poll(&wait, 1, timeout_ms) < 0 && errno == EINTR) {
            }
            ::close(exited);
        }
        // A child that exited in time is reaped here with its own status; any other is killed and
        // gives 137.
        if (!reaped(child, status)) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        // Once reaped, the id may be given to another process, so later calls must neither signal
        // nor wait for it.
        reaped_ = true;
    }
    // Closed only after the child is gone, so that its last writes do not meet a broken pipe.
    if (output_ >= 0) ::close(static_cast<int>(output_));
    output_ = -1;
    return exit_status(status);
}

int wait_readable(const std::vector<native_file>& sources, int timeout_ms) {
    std::vector<pollfd> waits;
    for (const native_file source : sources) waits.push_back({static_cast<int>(source), POLLIN, 0});
    int ready = 0;
    while ((ready = ::poll(waits.data(), waits.size(), timeout_ms)) < 0 && errno == EINTR) {
    }
    // A timeout and a failed poll both give -1.
    if (ready <= 0) return -1;
    // Any event counts, not just POLLIN, since a pipe whose writer has gone may report only
    // POLLHUP. If several sources are ready, the lowest index wins, so their order is their
    // priority.
    for (std::size_t i = 0; i < waits.size(); ++i)
        if (waits[i].revents != 0) return static_cast<int>(i);
    return -1;
}

// The setting holds for the whole process and would pass through exec, so piped_process sets
// SIGPIPE back to its default for its child.
void ignore_broken_pipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace xlatsrc::platform
