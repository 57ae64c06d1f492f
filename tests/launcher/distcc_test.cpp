// xlatsrc-cc in front of distcc: the translation is compiled by a distccd
// that the test starts on 127.0.0.1 (and stops by its process group), and
// the compiler's answer comes back in the user's words.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

// A port of 127.0.0.1 that nothing listens on now.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A distccd of its own, in a process group of its own, on 127.0.0.1 only;
// its compilers speak English (the test's environment names no locale).
class distcc_server {
public:
    explicit distcc_server(const temp_dir& dir) : port_(free_port()), log_(dir / "distccd.log") {
        const auto started = run_process(
            {"/bin/sh", "-c",
             "setsid distccd --daemon --no-detach --listen 127.0.0.1 --allow 127.0.0.1 --port " +
                 std::to_string(port_) + " --log-stderr --log-level info 2>\"$0\" </dev/null >/dev/null & echo $!",
             log_});
        pid_ = std::stoi(started.output);
        for (int tries = 0; tries < 100 && !accepts(port_); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    distcc_server(const distcc_server&) = delete;
    distcc_server& operator=(const distcc_server&) = delete;
    ~distcc_server() { ::kill(-pid_, SIGTERM); }

    int port() const { return port_; }
    std::string log() const { return read_file(log_); }

private:
    int port_;
    std::string log_;
    int pid_ = 0;
};

TEST(launcher_distcc, compiles_remotely_and_maps_the_answer) {
    if (run_process({"/bin/sh", "-c", "command -v distccd"}).status != 0) GTEST_SKIP() << "distcc is not installed";
    temp_dir dir;
    const distcc_server server(dir);
    ASSERT_TRUE(accepts(server.port())) << server.log();
    std::filesystem::create_directory(dir.path() / "distcc");
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"DISTCC_HOSTS", "127.0.0.1:" + std::to_string(server.port())},
        {"DISTCC_DIR", (dir.path() / "distcc").string()},
        {"DISTCC_FALLBACK", "0"},  // nothing compiled here unnoticed
        {"DISTCC_BACKOFF_PERIOD", "0"}};

    write_file(dir / "warns.c", "цел главная(пусто) { цел неиспользуемое; вернуть 0; }\n");
    const auto warns = run_launcher(dir, {"--def", pack_path("ru"), "distcc", "gcc", "-Wall", "-c", "warns.c"},
                                    "C.UTF-8", environment);
    EXPECT_EQ(warns.status, 0) << warns.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "warns.o"));
    EXPECT_NE(warns.output.find("warns.c:1:26: warning: unused variable 'неиспользуемое'"), std::string::npos)
        << warns.output;

    write_file(dir / "fails.c", "цел главная(пусто) { вернутъ 0; }\n");
    const auto fails =
        run_launcher(dir, {"--def", pack_path("ru"), "distcc", "gcc", "-c", "fails.c"}, "C.UTF-8", environment);
    EXPECT_NE(fails.status, 0);
    EXPECT_NE(fails.output.find("fails.c:1:22: error: 'вернутъ' undeclared"), std::string::npos) << fails.output;

    // The server logs a job once its answer is sent, so after the client has it.
    std::string log = server.log();
    for (int tries = 0; tries < 200 && log.find("COMPILE_ERROR") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log = server.log();
    }
    EXPECT_NE(log.find("COMPILE_OK"), std::string::npos) << log;
    EXPECT_NE(log.find("COMPILE_ERROR"), std::string::npos) << log;
}

}  // namespace
}  // namespace xlatsrc::test
