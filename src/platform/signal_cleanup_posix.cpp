#include "platform/signal_cleanup.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xlatsrc::platform {

namespace {

// The signals whose default action ends the process.
constexpr int ending_signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,   SIGQUIT, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGABRT, SIGSEGV, SIGBUS,
                                  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};
constexpr std::size_t signal_count = sizeof ending_signals / sizeof ending_signals[0];

// Prepared before the handler is installed: the handler only reads it.
struct cleanup_state {
    char path[4096];
    struct sigaction saved[signal_count];
    bool installed[signal_count];
    // A crash from an exhausted stack still runs the handler.
    alignas(16) unsigned char stack[1 << 16];
};
cleanup_state state;

// What getdents64 fills in.
struct directory_entry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool is_dot(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// Empties the directory open as `dir` and closes it. Entries removed while
// it is read may hide others from that reading: it reads again until a
// reading finds none. Deeper than a mirror goes, it stops.
void remove_entries(int dir, int depth) {
    char buffer[1024];
    for (bool found = true; found;) {
        found = false;
        if (::lseek(dir, 0, SEEK_SET) != 0) break;
        for (;;) {
            const long count = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
            if (count <= 0) break;
            for (long at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const directory_entry*>(buffer + at);
                at += entry->length;
                if (is_dot(entry->name)) continue;
                if (::unlinkat(dir, entry->name, 0) == 0) {
                    found = true;
                    continue;
                }
                if (errno != EISDIR && errno != EPERM) continue;
                const int sub = ::openat(dir, entry->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0) continue;
                if (depth < 200) remove_entries(sub, depth + 1);
                else ::close(sub);
                if (::unlinkat(dir, entry->name, AT_REMOVEDIR) == 0) found = true;
            }
        }
    }
    ::close(dir);
}

void on_ending_signal(int signal) {
    const int saved_errno = errno;
    remove_tree(state.path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    errno = saved_errno;
    // Delivered again at once with its default action, once unblocked.
    ::raise(signal);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal);
    ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
}

}  // namespace

void remove_tree(const char* path) {
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    remove_entries(dir, 0);
    ::rmdir(path);
}

void remove_on_signal(const std::string& path) {
    if (path.size() >= sizeof state.path) return;
    std::memcpy(state.path, path.c_str(), path.size() + 1);
    stack_t alternate {};
    alternate.ss_sp = state.stack;
    alternate.ss_size = sizeof state.stack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_ONSTACK;
    // One signal's cleanup is not interrupted by another's.
    sigemptyset(&action.sa_mask);
    for (const int signal : ending_signals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < signal_count; ++i) {
        state.installed[i] = false;
        if (::sigaction(ending_signals[i], nullptr, &state.saved[i]) != 0 || state.saved[i].sa_handler == SIG_IGN)
            continue;
        state.installed[i] = ::sigaction(ending_signals[i], &action, nullptr) == 0;
    }
}

void stop_removing_on_signal() {
    for (std::size_t i = 0; i < signal_count; ++i)
        if (state.installed[i]) ::sigaction(ending_signals[i], &state.saved[i], nullptr);
}

}  // namespace xlatsrc::platform
