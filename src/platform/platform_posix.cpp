#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/platform.hpp"
#include "platform/temporary_name.hpp"

namespace xlatsrc::platform {

namespace {

int fd_of(native_file file) { return static_cast<int>(file); }

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Calls `create` with unique temporary names beside `target` until it
// succeeds or fails for a reason other than the name being taken; the name
// it took.
template <typename Create>
std::optional<std::string> with_unique_name(const std::string& target, Create create) {
    const std::string directory = directory_of(target);
    const std::string base = base_name(target);
    const std::string_view kept = utf8_kept_name(base);
    unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                         static_cast<unsigned long>(std::time(nullptr));
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        std::string path = directory + temporary_name(kept, static_cast<std::uint32_t>(seed >> 24));
        if (create(path)) return path;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// The final target of a chain of symbolic links, as the program reads them
// (the path itself if it is none).
std::string resolve_links(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        std::string target(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return current;
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : directory_of(current) + target;
    }
    return current;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Holds `fd` for this process: other runs then leave its file alone.
bool hold(int fd) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

// How long a temporary file that no run holds stays untouched after its last
// write: long enough to cover the moments in which a run holds none (just
// after creating it, between closing and renaming it).
constexpr std::time_t abandoned_after_seconds = 60;

}  // namespace

std::optional<file_time> modification_time(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return file_time{static_cast<std::int64_t>(status.st_mtim.tv_sec),
                     static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

native_file open_for_reading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void open_standard_streams() {
    // A descriptor that is not open is the lowest free one: opening the null
    // device fills them in order. Each is opened for the other direction, so
    // that a read of a closed standard input or a write to a closed standard
    // output still fails as it would have (EBADF) rather than seeming to work.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened != fd && opened != -1) ::close(opened);
    }
}

native_file standard_input() { return STDIN_FILENO; }
native_file standard_output() { return STDOUT_FILENO; }

std::optional<std::size_t> read_some(native_file file, std::span<unsigned char> buffer) {
    for (;;) {
        const ssize_t count = ::read(fd_of(file), buffer.data(), buffer.size());
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return std::nullopt;
    }
}

bool write_all(native_file file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_of(file), bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool close_file(native_file file) { return ::close(fd_of(file)) == 0; }

std::optional<std::uint64_t> file_size(native_file file) {
    struct stat status;
    if (::fstat(fd_of(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

void prefer_large_pages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Large blocks come from the heap rather than from mappings of their
    // own, and freed memory stays there for the next; a block of the heap
    // is then marked for large pages, and freed again for what follows.
    constexpr std::size_t reserved = std::size_t{16} << 20;
    constexpr std::uintptr_t large_page = std::uintptr_t{2} << 20;
    if (mallopt(M_MMAP_THRESHOLD, 2 * reserved) == 0 || mallopt(M_TRIM_THRESHOLD, 4 * reserved) == 0) return;
    void* const block = std::malloc(reserved);
    if (block == nullptr) return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t from = (start + large_page - 1) & ~(large_page - 1);
    const std::uintptr_t to = (start + reserved) & ~(large_page - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
#endif
}

std::optional<std::string> resolve_output_path(const std::string& path) {
    // The system follows the links (refusing where it protects them, and
    // ending loops); the program then reads the same chain for the target's
    // name, which must lead to the very file the system reached.
    struct stat reached;
    if (::stat(path.c_str(), &reached) != 0) {
        if (errno != ENOENT) return std::nullopt;
        std::string target = resolve_links(path);
        struct stat status;
        if (::lstat(target.c_str(), &status) == 0) return std::nullopt;  // changed meanwhile
        return target;
    }
    if (S_ISDIR(reached.st_mode)) return std::nullopt;
    std::string target = resolve_links(path);
    struct stat status;
    if (::stat(target.c_str(), &status) != 0 || !same_file(status, reached)) return std::nullopt;
    return target;
}

bool is_regular_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool is_special_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

native_file open_special_for_writing(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
}

std::optional<temporary_file> create_temporary_beside(const std::string& target) {
#ifdef O_TMPFILE
    // An unnamed file: a run killed before it commits leaves nothing behind.
    // It gets its name through /proc at commit, so it is used only where
    // that works; elsewhere, and on file systems without unnamed files, a
    // named temporary file serves.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const std::string directory = directory_of(target);
        const int fd = ::open(directory.empty() ? "." : directory.c_str(),
                              O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (hold(fd)) return temporary_file{fd, std::string()};
            ::close(fd);
            return std::nullopt;
        }
    }
#endif
    int fd = -1;
    auto path = with_unique_name(target, [&](const std::string& candidate) {
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    if (!path) return std::nullopt;
    if (!hold(fd)) {
        ::close(fd);
        ::unlink(path->c_str());
        return std::nullopt;
    }
    return temporary_file{fd, std::move(*path)};
}

std::optional<std::string> name_temporary(native_file file, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_of(file));
    return with_unique_name(target, [&](const std::string& candidate) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

bool give_final_permissions(native_file file, const std::string& target) {
    const int fd = fd_of(file);
    struct stat existing;
    if (::stat(target.c_str(), &existing) != 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::fchmod(fd, 0666 & ~mask) == 0;
    }
    // As the owner and group the target has, where the process may: root
    // always, others their own groups (a change to what a file already has
    // always succeeds). Left this process's own, the file must not run as
    // this process for whoever wrote the input.
    const bool owned_alike = ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
    mode_t mode = existing.st_mode & 07777;
    if (!owned_alike) mode &= ~(S_ISUID | S_ISGID);
    return ::fchmod(fd, mode) == 0;
}

void remove_abandoned_temporaries(const std::string& target) {
    const std::string directory = directory_of(target);
    DIR* const listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!is_temporary_name(entry->d_name)) continue;
        const std::string path = directory + entry->d_name;
        struct stat named;
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid() ||
            now - named.st_mtim.tv_sec < abandoned_after_seconds)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // Held by this process now, the same file still under that name: no
        // run is writing it, nor can one start to.
        struct stat opened;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && same_file(opened, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

bool may_replace(const std::string& path) {
    return ::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0;
}

bool replace_file(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

namespace {

// The directory `relative` below the directory open as `root`, and those on
// the way, made where missing and opened without following a link; -1 with
// errno set on failure. `relative` may be empty: `root` itself, again.
int open_directories_below(int root, std::string_view relative) {
    int dir = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    while (dir >= 0 && !relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") {
            ::close(dir);
            errno = EINVAL;
            return -1;
        }
        if (::mkdirat(dir, name.c_str(), 0700) != 0 && errno != EEXIST) {
            ::close(dir);
            return -1;
        }
        const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int saved = errno;
        ::close(dir);
        errno = saved;
        dir = next;
    }
    return dir;
}

// The directory below `root` open, as open_directories_below makes it.
int open_below(const std::string& root, std::string_view relative) {
    const int top = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return -1;
    const int dir = open_directories_below(top, relative);
    const int saved = errno;
    ::close(top);
    errno = saved;
    return dir;
}

// Writes `bytes` as `name` in the directory open as `dir`; errno set on failure.
bool write_in(int dir, const std::string& name, std::string_view bytes) {
    int fd = -1;
    const std::optional<std::string> temporary = with_unique_name(name, [&](const std::string& candidate) {
        fd = ::openat(dir, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return fd >= 0;
    });
    if (!temporary) return false;
    bool written = write_all(fd, bytes);
    int saved = errno;
    written = ::close(fd) == 0 && written;
    if (written && ::renameat(dir, temporary->c_str(), dir, name.c_str()) == 0) return true;
    if (written) saved = errno;
    ::unlinkat(dir, temporary->c_str(), 0);
    errno = saved;
    return false;
}

}  // namespace

bool write_below(const std::string& root, const std::string& relative, std::string_view bytes) {
    const auto slash = relative.rfind('/');
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return false;
    }
    const int dir = open_below(root, slash == std::string::npos ? std::string_view() : std::string_view(relative).substr(0, slash));
    if (dir < 0) return false;
    const bool written = write_in(dir, name, bytes);
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return written;
}

bool make_directories_below(const std::string& root, const std::string& relative) {
    const int dir = open_below(root, relative);
    if (dir < 0) return false;
    ::close(dir);
    return true;
}

bool link_below(const std::string& root, const std::string& relative, const std::string& name,
                const std::string& target) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    const int dir = open_below(root, relative);
    if (dir < 0) return false;
    bool linked = ::symlinkat(target.c_str(), dir, name.c_str()) == 0;
    if (!linked && errno == EEXIST) {
        struct stat status;
        linked = ::fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
    }
    ::close(dir);
    return linked;
}

std::filesystem::path filesystem_path(std::string_view name) { return name; }
std::string held_name(const std::filesystem::path& path) { return path.string(); }

std::string base_name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> executable_path() {
    // Linux names the program's file in /proc; elsewhere the link is
    // missing and the installed data directory is not looked for.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);  // possibly cut short: try a larger buffer
    }
}

std::string temporary_directory() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base == '/' ? std::string(base) : std::string("/tmp");
}

void write_errors_unchanged() {}

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

const encoding& file_name_encoding(const encoding& locale_encoding) { return locale_encoding; }

namespace {

// The variable that names the character type's locale, as every POSIX
// program determines it; null when none does.
const char* locale_variable() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return variable;
    }
    return nullptr;
}

}  // namespace

locale_environment environment_locale() {
    if (const char* variable = locale_variable()) return {std::getenv(variable), 0};
    return {"C", 0};
}

std::string environment_locale_origin() {
    const char* variable = locale_variable();
    return variable != nullptr ? variable : "";
}

// The C library's texts: the program never changes its locale, so they are
// the English ones.
std::string last_error_text() { return std::strerror(errno); }

}  // namespace xlatsrc::platform
