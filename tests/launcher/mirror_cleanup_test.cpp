// xlatsrc-cc leaves no mirror behind: a signal that ends it removes its
// mirror first, and a mirror that a killed run left is removed by a later
// one, which takes its name again so that a compiler cache keeps hitting.
// The compiler is a stand-in script that tells its arguments and, while a
// file "wait" is there, sleeps.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class launcher_cleanup : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
        write_file(dir / "cc.sh", "#!/bin/sh\necho \"$PPID $$ $*\" > started.tmp && mv started.tmp started\n"
                                  "[ -e wait ] && exec sleep 30 </dev/null >/dev/null 2>&1\nexit 0\n");
        fs::permissions(dir.path() / "cc.sh", static_cast<fs::perms>(0755));
    }

    fs::path own() const { return dir.path() / ("xlatsrc-cc-" + std::to_string(::geteuid())); }

    // The launcher under a shell of its own process group, which writes the
    // launcher's exit status (128 + a signal's number) to "status".
    running_process start() {
        fs::remove(dir.path() / "started");
        process_options options;
        options.environment = {{"LC_ALL", "C.UTF-8"}, {"TMPDIR", dir.path().string()}};
        options.working_directory = dir.path().string();
        return start_process({"/usr/bin/setsid", "/bin/sh", "-c", "trap : INT TERM; \"$0\" \"$@\"; echo $? > status",
                              XLATSRC_CC_BINARY, "--def", pack_path("ru"), "./cc.sh", "-c", "main.c"},
                             options);
    }

    // What the stand-in compiler said: the launcher's id, its own and its arguments.
    struct started {
        int launcher = 0;
        int compiler = 0;
        std::string source;  // the mirror's copy of main.c
    };
    started wait_until_started() {
        for (int tries = 0; tries < 1000 && !fs::exists(dir.path() / "started"); ++tries)
            std::this_thread::sleep_for(10ms);
        std::istringstream said(read_file(dir.path() / "started"));
        started s;
        std::string option;
        said >> s.launcher >> s.compiler >> option >> s.source;
        return s;
    }

    temp_dir dir;
};

TEST_F(launcher_cleanup, a_signal_that_ends_the_run_removes_its_mirror) {
    struct signal_case {
        const char* name;
        int signal;
        bool to_group;  // as a terminal or a build tool sends it; else to the launcher alone
    };
    const signal_case cases[] = {
        {"interrupt from the terminal", SIGINT, true},
        {"termination of the group", SIGTERM, true},
        {"quit sent to the launcher", SIGQUIT, false},
        {"broken pipe of the launcher", SIGPIPE, false},
        {"alarm of the launcher", SIGALRM, false},
    };
    write_file(dir / "wait", "");
    for (const signal_case& c : cases) {
        SCOPED_TRACE(c.name);
        running_process run = start();
        const started s = wait_until_started();
        ASSERT_NE(s.launcher, 0);
        ASSERT_TRUE(fs::exists(s.source));
        ASSERT_EQ(::kill(c.to_group ? -run.pid() : s.launcher, c.signal), 0);
        run.wait();
        ::kill(s.compiler, SIGKILL);
        EXPECT_EQ(read_file(dir / "status"), std::to_string(128 + c.signal) + "\n");
        EXPECT_FALSE(fs::exists(s.source));
        EXPECT_EQ(list_directory(own()), "");
    }
}

// Holds a directory as a running launcher holds its mirror.
class holder {
public:
    explicit holder(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~holder() {
        if (fd_ >= 0) ::close(fd_);
    }
    holder(const holder&) = delete;
    holder& operator=(const holder&) = delete;

private:
    int fd_;
};

TEST_F(launcher_cleanup, mirrors_that_no_run_holds_are_removed_and_their_names_taken_again) {
    // A run killed outright leaves its mirror.
    write_file(dir / "wait", "");
    running_process killed = start();
    const started first = wait_until_started();
    ASSERT_EQ(::kill(first.launcher, SIGKILL), 0);
    killed.wait();
    ::kill(first.compiler, SIGKILL);
    ASSERT_TRUE(fs::exists(first.source));
    const fs::path mirror = fs::path(first.source).lexically_relative(own()).begin()->string();
    fs::remove(dir.path() / "wait");

    // Others: left a minute ago, just made, and held by a run.
    const auto make = [&](const char* name, std::chrono::seconds age) {
        fs::create_directories(own() / name / "abs");
        write_file(own() / name / "abs/x.c", "x");
        fs::permissions(own() / name, static_cast<fs::perms>(0700));
        fs::last_write_time(own() / name, fs::file_time_type::clock::now() - age);
    };
    make("00000000000000aa", 120s);
    make("00000000000000bb", 0s);
    make("00000000000000cc", 120s);
    {
        const holder running(own() / "00000000000000cc");
        running_process again = start();
        EXPECT_EQ(again.wait().status, 0);
        EXPECT_EQ(read_file(dir / "status"), "0\n");
        EXPECT_EQ(wait_until_started().source, first.source);  // the same name, for a compiler cache
        EXPECT_EQ(list_directory(own()), "00000000000000bb 00000000000000cc");

        // While a run of the same compile holds the name, another name.
        fs::create_directories(own() / mirror);
        fs::permissions(own() / mirror, static_cast<fs::perms>(0700));
        const holder same(own() / mirror);
        running_process beside = start();
        EXPECT_EQ(beside.wait().status, 0);
        EXPECT_NE(wait_until_started().source, first.source);
        EXPECT_TRUE(fs::exists(own() / mirror));
    }
}

}  // namespace
}  // namespace xlatsrc::test
