// Faults during a run, on the built program: a full disk is reported with
// its message and status 1, and no run, failed, killed or racing others,
// leaves a damaged output or a temporary file behind. The tests run as root
// in CI, so they create faults that root cannot bypass: a file-size limit, a
// signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

const std::string old_output = "output of an earlier run\n";

// A source line and its translation under the definitions of `faults`.
constexpr std::string_view source_line = "цел ч; /* цел ч */ \"ч\"\n";
constexpr std::string_view translated_line = "int ch; /* цел ч */ \"ч\"\n";

std::string times(std::string_view line, std::size_t count) {
    std::string text;
    text.reserve(line.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += line;
    return text;
}

// Lines enough for about a mebibyte of input.
constexpr std::size_t mebibyte_of_lines = (1 << 20) / source_line.size();

class faults : public testing::Test {
protected:
    faults() { write_file(dir / "defs.def", definition_text("", {{"цел", "int"}, {"ч", "ch"}})); }

    // Puts the output of an earlier run in place, older than any input.
    void write_old_output() {
        write_file(dir / "out.c", old_output);
        fs::last_write_time(dir / "out.c", fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    temp_dir dir;
};

// Missing files and directories in place of files are in driver_e2e_test.cpp.
TEST_F(faults, a_full_disk_is_reported_and_leaves_the_old_output_and_no_temporary_file) {
    write_file(dir / "in.c", times(source_line, mebibyte_of_lines));
    write_old_output();
    const std::string before = list_directory(dir.path());

    process_options options = xlatsrc_options(dir);
    options.file_size_limit = 64 * 1024;  // the disk is full after 64 KiB
    const auto result = run_xlatsrc({"in.c", "out.c", dir / "defs.def"}, options);

    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot write to output file\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(list_directory(dir.path()), before);
    EXPECT_EQ(read_file(dir / "out.c"), old_output);
}

// Ignores SIGPIPE while it lives: a write to a FIFO whose reader has died
// then fails instead of ending the test.
class sigpipe_ignored {
public:
    sigpipe_ignored() : previous_(::signal(SIGPIPE, SIG_IGN)) {}
    ~sigpipe_ignored() { ::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int);
};

// Opens the FIFO `path` for writing once a reader has opened it; -1 when
// none does within a generous time.
int open_fifo_writer(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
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

// The size of the file that process `pid` writes in `dir` (a canonical path):
// any regular file it has open there but `except`; nothing when there is
// none, or no /proc to ask.
std::optional<std::uintmax_t> size_of_file_written(int pid, const fs::path& dir,
                                                   const std::vector<std::string>& except) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (error || target.parent_path() != dir) continue;
        if (std::find(except.begin(), except.end(), target.filename()) != except.end()) continue;
        struct stat status;
        if (::stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
            return static_cast<std::uintmax_t>(status.st_size);
    }
    return std::nullopt;
}

class killed_run : public faults, public testing::WithParamInterface<bool> {};

// The input is a FIFO fed by the test, so the run is certainly in the middle
// of its input, with output written, when it is killed.
TEST_P(killed_run, leaves_the_old_output_or_none_and_the_next_run_translates) {
    const bool has_old_output = GetParam();
    if (has_old_output) write_old_output();
    ASSERT_EQ(::mkfifo((dir / "in.c").c_str(), 0600), 0);
    const std::string before = list_directory(dir.path());
    {
        sigpipe_ignored guard;
        running_process run = start_xlatsrc(dir, {"in.c", "out.c", dir / "defs.def"});
        const int fifo = open_fifo_writer(dir / "in.c");
        ASSERT_GE(fifo, 0) << "the run did not open its input";
        // Far more than the FIFO and the program's blocks hold: most of it has
        // been translated and written when the last write returns.
        const bool fed = write_all(fifo, times(source_line, 4 * mebibyte_of_lines));
#ifdef __linux__
        const auto written =
            size_of_file_written(run.pid(), fs::canonical(dir.path()), {"defs.def", "in.c"});
        EXPECT_TRUE(written && *written > 0) << "no output was being written";
#endif
        run.kill();
        const auto result = run.wait();
        ::close(fifo);
        ASSERT_TRUE(fed) << "the run ended early: " << result.output;
        EXPECT_EQ(result.status, -1);
    }
    EXPECT_EQ(list_directory(dir.path()), before);
    if (has_old_output) {
        EXPECT_EQ(read_file(dir / "out.c"), old_output);
    }

    fs::remove(dir / "in.c");
    write_file(dir / "in.c", std::string(source_line));
    const auto next = run_xlatsrc(dir, {"in.c", "out.c", dir / "defs.def"});
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(read_file(dir / "out.c"), std::string(translated_line) + " ");
}

INSTANTIATE_TEST_SUITE_P(cases, killed_run, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "with_old_output" : "without_output");
});

class concurrent_runs : public faults, public testing::WithParamInterface<bool> {};

TEST_P(concurrent_runs, each_output_is_complete_and_no_temporary_is_left) {
    const bool one_output = GetParam();
    constexpr int runs = 16;
    constexpr std::size_t lines = 2 * mebibyte_of_lines;
    write_file(dir / "in.c", times(source_line, lines));
    const auto output_name = [&](int i) {
        return one_output ? std::string("out.c") : "out" + std::to_string(100 + i) + ".c";
    };

    std::vector<running_process> started;
    for (int i = 0; i < runs; ++i)
        started.push_back(start_xlatsrc(dir, {"in.c", output_name(i), dir / "defs.def"}));
    for (auto& run : started) {
        const auto result = run.wait();
        EXPECT_EQ(result.status, 0) << result.output;
    }

    std::string expected_listing = "defs.def in.c";
    if (one_output) expected_listing += " out.c";
    const std::string expected = times(translated_line, lines) + " ";
    for (int i = 0; i < (one_output ? 1 : runs); ++i) {
        if (!one_output) expected_listing += " " + output_name(i);
        EXPECT_TRUE(read_file(dir / output_name(i)) == expected) << output_name(i) << " differs";
    }
    EXPECT_EQ(list_directory(dir.path()), expected_listing);
}

INSTANTIATE_TEST_SUITE_P(cases, concurrent_runs, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "on_one_output" : "on_distinct_outputs");
});

// Started without standard input, the program must not take the first file
// it opens (the definition file) for it: the input cannot be read, and no
// output is made of it.
TEST_F(faults, a_closed_standard_input_is_no_input) {
    const process_result result = run_process({"/bin/sh", "-c", "exec \"$0\" - out.c defs.def <&-", xlatsrc_binary()},
                                              xlatsrc_options(dir));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("xlatsrc: -: error: cannot read the input file: Bad file descriptor"),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(fs::exists(dir / "out.c"));
}

}  // namespace
}  // namespace xlatsrc::test
