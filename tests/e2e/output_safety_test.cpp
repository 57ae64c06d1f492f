// The output file is as safe as the system's own tools make theirs: its
// temporary file is private while it is written, a replaced output keeps its
// owner or loses the bits that would run it as someone else, links are
// followed only as far as the system lets an ordinary open follow them, long
// names work, killed runs leave nothing for ever, and only a regular file
// counts as an output that is up to date. As root in CI; what needs root
// skips without it. A run "without /proc" is started in a mount namespace of
// its own with an empty /proc, where the temporary file has a name from the
// start.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned other_user = 61234;  // ids of no real user, for root to hand out
constexpr unsigned another_user = 61235;

const std::string old_output = "output of an earlier run\n";

bool is_root() { return ::geteuid() == 0; }

// The argument vector that runs xlatsrc with `args`, without /proc when asked.
std::vector<std::string> xlatsrc_argv(const std::vector<std::string>& args, bool without_proc) {
    std::vector<std::string> argv;
    // The sanitizers of the sanitizer builds read their options from
    // /proc/self/environ, and their leak check cannot run without /proc: the
    // empty /proc holds that one file, which turns the leak check off.
    if (without_proc)
        argv = {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                "mount -t tmpfs none /proc && mkdir /proc/self && "
                "printf 'ASAN_OPTIONS=detect_leaks=0:exitcode=86\\0' > /proc/self/environ && "
                "exec \"$0\" \"$@\""};
    argv.push_back(xlatsrc_binary());
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

process_result run_in(const temp_dir& dir, const std::vector<std::string>& args, bool without_proc) {
    return run_process(xlatsrc_argv(args, without_proc), xlatsrc_options(dir));
}

// Whether this machine can start a run without /proc (root, unshare).
bool can_run_without_proc() {
    static const bool can = [] {
        return run_process({"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                            "mount -t tmpfs none /proc && test ! -e /proc/self/fd"},
                           {})
                   .status == 0;
    }();
    return can;
}

mode_t mode_of(const fs::path& path) {
    struct stat status{};
    ::lstat(path.c_str(), &status);
    return status.st_mode;
}

// The temporary files in `dir`: its entries that begin with a dot.
std::vector<fs::path> temporaries_in(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with('.')) found.push_back(entry.path());
    return found;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Opens the FIFO `path` for writing once a reader has; -1 if none comes.
int open_fifo_writer(const std::string& path) {
    for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) return -1;
        std::this_thread::sleep_for(5ms);
    }
    return -1;
}

// A run without /proc whose input is a FIFO that the test feeds, caught while
// it writes its named temporary file.
class fed_run {
public:
    explicit fed_run(const temp_dir& dir) : dir_(dir) {
        ::signal(SIGPIPE, SIG_IGN);
        fs::remove(dir / "in.c");
        ::mkfifo((dir / "in.c").c_str(), 0600);
        run_.emplace(start_process(xlatsrc_argv({"in.c", "out.c", dir / "defs.def"}, true), xlatsrc_options(dir)));
        fifo_ = open_fifo_writer(dir / "in.c");
    }
    ~fed_run() {
        if (fifo_ >= 0) ::close(fifo_);
        ::signal(SIGPIPE, SIG_DFL);
    }
    fed_run(const fed_run&) = delete;
    fed_run& operator=(const fed_run&) = delete;

    // The run's temporary file, once it is there.
    std::optional<fs::path> temporary() {
        for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
            if (const auto found = temporaries_in(dir_.path()); found.size() == 1) return found.front();
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
    bool feed(std::string_view bytes) { return fifo_ >= 0 && write_all(fifo_, bytes); }
    process_result finish() {
        ::close(fifo_);
        fifo_ = -1;
        return run_->wait();
    }
    process_result kill() {
        run_->kill();
        return finish();
    }

private:
    const temp_dir& dir_;
    std::optional<running_process> run_;
    int fifo_ = -1;
};

// Makes `path` older than an input written in the last hour.
void age(const fs::path& path) { set_modification_time(path, fs::file_time_type::clock::now() - 2h); }

class output_safety : public testing::Test {
protected:
    output_safety() {
        write_file(dir / "defs.def", definition_text("", {{"цел", "int"}}));
        write_file(dir / "in.c", "цел x;");
    }
    // Makes the input older than anything made from now on.
    void age_input() { set_modification_time(dir / "in.c", fs::file_time_type::clock::now() - 1h); }

    temp_dir dir;
};

TEST_F(output_safety, the_named_temporary_is_private_until_it_takes_the_outputs_place) {
    if (!can_run_without_proc()) GTEST_SKIP() << "cannot start a run without /proc here";
    for (const bool has_old_output : {false, true}) {
        SCOPED_TRACE(has_old_output ? "replacing a 0644 output" : "a new output");
        temp_dir run_dir;
        write_file(run_dir / "defs.def", definition_text("", {{"цел", "int"}}));
        if (has_old_output) {
            write_file(run_dir / "out.c", old_output);
            fs::permissions(run_dir / "out.c", static_cast<fs::perms>(0644));
            age(run_dir / "out.c");
        }
        const mode_t mask = ::umask(022);
        fed_run run(run_dir);
        const auto temporary = run.temporary();
        ASSERT_TRUE(temporary) << "no temporary file appeared";
        EXPECT_EQ(mode_of(*temporary) & 077, 0u) << "others can open the temporary file";
        EXPECT_TRUE(run.feed("цел y;"));
        const auto result = run.finish();
        ::umask(mask);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(read_file(run_dir / "out.c"), "int y; ");
        EXPECT_EQ(mode_of(run_dir / "out.c") & 07777, 0644u);
    }
}

TEST_F(output_safety, a_replaced_output_keeps_its_owner_or_loses_its_set_id_bits) {
    if (!is_root()) GTEST_SKIP() << "needs root to own files as other users";
    struct owner_case {
        const char* name;
        std::optional<unsigned> runner;  // the user who runs xlatsrc; none: root
        unsigned owner;                  // of the old output, user and group
        mode_t old_mode;
        unsigned expected_owner;
        mode_t expected_mode;
    };
    const owner_case cases[] = {
        {"root on a user's setuid output: the user's again", std::nullopt, other_user, 06755, other_user, 06755},
        {"a user on another's setuid output: theirs, the bits dropped", other_user, another_user, 06777,
         other_user, 0777},
        {"a user on another's plain output: theirs, the mode kept", other_user, another_user, 0666, other_user,
         0666},
    };
    for (const owner_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir run_dir;
        fs::permissions(run_dir.path(), static_cast<fs::perms>(0777));
        write_file(run_dir / "defs.def", definition_text("", {{"цел", "int"}}));
        write_file(run_dir / "in.c", "цел x;");
        write_file(run_dir / "out.c", old_output);
        ASSERT_EQ(::chown((run_dir / "out.c").c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod((run_dir / "out.c").c_str(), c.old_mode), 0);
        age(run_dir / "out.c");
        std::vector<std::string> argv = xlatsrc_argv({"in.c", "out.c", run_dir / "defs.def"}, false);
        if (c.runner) {
            const std::string id = std::to_string(*c.runner);
            argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"});
        }
        const auto result = run_process(argv, xlatsrc_options(run_dir));
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(read_file(run_dir / "out.c"), "int x; ");
        struct stat status{};
        ASSERT_EQ(::stat((run_dir / "out.c").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, c.expected_owner);
        EXPECT_EQ(status.st_gid, c.expected_owner);
        EXPECT_EQ(status.st_mode & 07777, c.expected_mode);
    }
}

// Sets fs.protected_symlinks for as long as it lives, then puts the old value
// back; one at a time across processes (a lock on the setting's own file),
// so that two tests never interleave.
class protected_symlinks {
public:
    protected_symlinks() {
        lock_ = ::open(path, O_RDONLY | O_CLOEXEC);
        if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) return;
        std::ifstream current(path);
        if (!(current >> old_value_)) return;
        set_ = write_value("1");
    }
    ~protected_symlinks() {
        if (set_) write_value(old_value_);
        if (lock_ >= 0) ::close(lock_);
    }
    protected_symlinks(const protected_symlinks&) = delete;
    protected_symlinks& operator=(const protected_symlinks&) = delete;
    bool set() const { return set_; }

private:
    static constexpr const char* path = "/proc/sys/fs/protected_symlinks";
    static bool write_value(const std::string& value) {
        std::ofstream file(path);
        file << value << '\n';
        file.close();
        return static_cast<bool>(file);
    }
    int lock_ = -1;
    std::string old_value_;
    bool set_ = false;
};

TEST_F(output_safety, a_link_that_the_system_will_not_follow_is_not_followed) {
    if (!is_root()) GTEST_SKIP() << "needs root to set fs.protected_symlinks and hand a link to another user";
    const protected_symlinks protection;
    if (!protection.set()) GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    // A sticky, world-writable directory like /tmp, and in it a link that
    // another user planted towards a file of the victim's: root.
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", static_cast<fs::perms>(01777));
    write_file(dir / "victim.c", old_output);
    fs::create_symlink("../victim.c", dir / "shared/out.c");
    ASSERT_EQ(::lchown((dir / "shared/out.c").c_str(), other_user, other_user), 0);
    age(dir / "victim.c");
    const auto result = run_in(dir, {"in.c", "shared/out.c", dir / "defs.def"}, false);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot create output file\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(dir / "victim.c"), old_output);
    EXPECT_TRUE(fs::is_symlink(dir / "shared/out.c"));

    // A link of the directory's owner is followed as before.
    fs::remove(dir / "shared/out.c");
    fs::create_symlink("../victim.c", dir / "shared/out.c");
    EXPECT_EQ(run_in(dir, {"in.c", "shared/out.c", dir / "defs.def"}, false).status, 0);
    EXPECT_EQ(read_file(dir / "victim.c"), "int x; ");
}

TEST_F(output_safety, names_up_to_the_longest_a_file_system_takes_are_written) {
    std::string cyrillic;
    for (int i = 0; i < 119; ++i) cyrillic += "я";
    const std::string names[] = {cyrillic + ".c", std::string(253, 'a') + ".c"};
    for (const bool without_proc : {false, true}) {
        if (without_proc && !can_run_without_proc()) continue;
        for (const std::string& name : names) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes" + (without_proc ? ", without /proc" : ""));
            const auto result = run_in(dir, {"in.c", name, dir / "defs.def"}, without_proc);
            EXPECT_EQ(result.status, 0) << result.output;
            EXPECT_EQ(read_file(dir / name), "int x; ");
            EXPECT_TRUE(temporaries_in(dir.path()).empty());
            fs::remove(dir / name);
        }
    }
}

TEST_F(output_safety, a_later_run_removes_what_killed_runs_left_and_nothing_else) {
    if (!can_run_without_proc()) GTEST_SKIP() << "cannot start a run without /proc here";
    std::string left_behind;
    {
        fed_run run(dir);
        const auto temporary = run.temporary();
        ASSERT_TRUE(temporary) << "no temporary file appeared";
        EXPECT_TRUE(run.feed(std::string(1 << 20, 'x')));
        EXPECT_EQ(run.kill().status, -1);
        left_behind = temporary->filename().string();
    }
    fs::remove(dir / "in.c");
    write_file(dir / "in.c", "цел x;");
    ASSERT_TRUE(fs::exists(dir / left_behind));
    age(dir / left_behind);

    // What a later run must leave: files of other forms, a temporary that a
    // run holds, one written just now, and what is not a regular file of this
    // user's.
    const std::vector<std::string> kept = {
        "x.xlatsrc-0000abcd.tmp", ".x.xlatsrc-0000ABCD.tmp", ".x.xlatsrc-000abcd.tmp",
        ".x.xlatsrc-0000abcd.tmp.c", ".held.c.xlatsrc-0000abcd.tmp", ".recent.c.xlatsrc-0000abcd.tmp"};
    for (const std::string& name : kept) write_file(dir / name, "kept");
    for (const std::string& name : kept)
        if (name != ".recent.c.xlatsrc-0000abcd.tmp") age(dir / name);
    fs::create_directory(dir / ".d.xlatsrc-0000abcd.tmp");
    fs::create_symlink("in.c", dir / ".l.xlatsrc-0000abcd.tmp");
    const int held = ::open((dir / ".held.c.xlatsrc-0000abcd.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Another output's abandoned temporary goes too.
    write_file(dir / ".other.c.xlatsrc-0123abcd.tmp", "abandoned");
    age(dir / ".other.c.xlatsrc-0123abcd.tmp");
    bool owned_by_other = false;
    if (is_root()) {
        write_file(dir / ".theirs.c.xlatsrc-0000abcd.tmp", "kept");
        owned_by_other = ::chown((dir / ".theirs.c.xlatsrc-0000abcd.tmp").c_str(), other_user, other_user) == 0;
        age(dir / ".theirs.c.xlatsrc-0000abcd.tmp");
    }

    const auto result = run_in(dir, {"in.c", "out.c", dir / "defs.def"}, true);
    ::close(held);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(fs::exists(dir / left_behind)) << left_behind;
    EXPECT_FALSE(fs::exists(dir / ".other.c.xlatsrc-0123abcd.tmp"));
    for (const std::string& name : kept) EXPECT_EQ(read_file(dir / name), "kept") << name;
    EXPECT_TRUE(fs::is_directory(dir / ".d.xlatsrc-0000abcd.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / ".l.xlatsrc-0000abcd.tmp"));
    if (owned_by_other) {
        EXPECT_TRUE(fs::exists(dir / ".theirs.c.xlatsrc-0000abcd.tmp"));
    }
    EXPECT_EQ(read_file(dir / "out.c"), "int x; ");
}

TEST_F(output_safety, a_loop_of_links_as_output_fails_and_stays) {
    fs::create_symlink("loop.c", dir / "out.c");
    fs::create_symlink("out.c", dir / "loop.c");
    const auto result = run_in(dir, {"in.c", "out.c", dir / "defs.def"}, false);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot create output file\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::is_symlink(dir / "out.c"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop.c"));
    EXPECT_EQ(list_directory(dir.path()), "defs.def in.c loop.c out.c");
}

TEST_F(output_safety, only_a_regular_file_is_an_up_to_date_output) {
    age_input();
    // A directory newer than the input is no output.
    fs::create_directory(dir / "out.c");
    auto result = run_in(dir, {"in.c", "out.c", dir / "defs.def"}, false);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot create output file\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::is_directory(dir / "out.c"));
    EXPECT_TRUE(fs::is_empty(dir / "out.c"));

    // A FIFO newer than the input gets the translation, for the reader waiting on it.
    ASSERT_EQ(::mkfifo((dir / "pipe.c").c_str(), 0600), 0);
    const int reader = ::open((dir / "pipe.c").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    result = run_in(dir, {"in.c", "pipe.c", dir / "defs.def"}, false);
    EXPECT_EQ(result.status, 0) << result.output;
    char bytes[64];
    const ssize_t count = ::read(reader, bytes, sizeof bytes);
    ::close(reader);
    EXPECT_EQ(std::string(bytes, count > 0 ? static_cast<std::size_t>(count) : 0), "int x; ");
}

}  // namespace
}  // namespace xlatsrc::test
