#include "platform/mirror_directory.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/platform.hpp"
#include "platform/signal_cleanup.hpp"

namespace xlatsrc::platform {

namespace {

// How long a mirror that no run holds must have been left before a later
// run takes it for abandoned: the moments in which its run does not yet
// hold it are covered by the lock on the user's directory.
constexpr std::time_t abandoned_after_seconds = 60;

// Locks the open `fd` for this process; without waiting when `wait` is false.
bool lock(int fd, bool wait) {
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The directory `path`, opened without following a link, when it is this
// user's own and only theirs; else -1.
int open_private_directory(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The mirror `path`, opened and held; -1 when another run holds it.
int hold_existing(const std::string& path) {
    const int fd = open_private_directory(path);
    if (fd < 0) return -1;
    if (lock(fd, false)) return fd;
    ::close(fd);
    return -1;
}

// A new mirror at `path`, made and held; -1 when that name is taken.
int make_held(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0) return -1;
    const int fd = open_private_directory(path);
    if (fd >= 0 && lock(fd, false)) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Removes the mirrors in `own` that no run holds and that have not changed
// for a minute: killed runs left them.
void remove_abandoned(const std::string& own) {
    DIR* const listing = ::opendir(own.c_str());
    if (listing == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = own + "/" + name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
            now - status.st_mtim.tv_sec < abandoned_after_seconds)
            continue;
        const int fd = hold_existing(path);
        if (fd < 0) continue;
        remove_tree(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

}  // namespace

mirror_directory::mirror_directory(const std::string& name) : lock_(-1) {
    // The user's own directory: made private, or found private and theirs
    // (never followed through a link), as anyone may make names in /tmp.
    // Runs make, take over and remove mirrors in it one at a time, each
    // holding its own before letting the next in.
    const std::string temporary = temporary_directory();
    const std::string own = temporary + "/xlatsrc-cc-" + std::to_string(::geteuid());
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create the directory " + own + " for the translated files");
    const int own_fd = open_private_directory(own);
    int fd = -1;
    std::string path;
    if (own_fd >= 0 && lock(own_fd, true)) {
        remove_abandoned(own);
        path = own + "/" + name;
        fd = make_held(path);
        if (fd < 0 && errno == EEXIST && (fd = hold_existing(path)) >= 0) {
            // Held by no run: what a killed run left.
            remove_tree(path.c_str());
            ::close(fd);
            fd = make_held(path);
        }
    }
    // Taken by a run of the same compile, or the user's directory is not
    // theirs alone (another user made it): a directory of a unique name.
    const std::string unique = own_fd >= 0 ? own + "/" + name + ".XXXXXX" : temporary + "/xlatsrc-cc.XXXXXX";
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        path = unique;
        if (::mkdtemp(path.data()) == nullptr) break;
        fd = open_private_directory(path);
        if (fd >= 0 && !lock(fd, false)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (own_fd >= 0) ::close(own_fd);
    if (fd < 0) throw std::runtime_error("cannot create a directory for the translated files in " + temporary);
    path_ = std::move(path);
    lock_ = fd;
    remove_on_signal(path_);
}

mirror_directory::~mirror_directory() {
    remove_tree(path_.c_str());
    stop_removing_on_signal();
    ::close(static_cast<int>(lock_));
}

}  // namespace xlatsrc::platform
