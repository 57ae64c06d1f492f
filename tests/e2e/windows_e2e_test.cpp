// What only the Windows program does: its console lines, the devices it
// writes in place, and the program paths it finds its definitions beside.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <random>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

TEST(windows_e2e, console_lines_end_with_cr_lf) {
    temp_dir dir;
    const auto result = run_process({xlatsrc_binary()}, {{}, dir.path().string(), {}});
    EXPECT_EQ(result.output,
              "xlatsrc C/C++ preprocessor v1.0\r\n"
              "Translates C/C++ source written in any language into standard C/C++.\r\n\r\n"
              "Usage:\r\nxlatsrc.exe input_file output_file [def_file_name]\r\n");
    EXPECT_EQ(result.status, 1);
}

TEST(windows_e2e, writes_a_device_in_place) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
    write_file(dir / "in.c", "цел x;");
    for (const char* device : {"NUL", "nul.c"}) {
        const auto result = run_xlatsrc(dir, {"in.c", device, dir / "d.def"});
        EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: " + device + "\n");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(list_directory(dir.path()), "d.def in.c") << device;
    }
}

// The program copied to dir\bin with a default.def beside it that makes цел
// long, and another in dir itself that makes it short: how the command names
// the program decides which one it finds.
TEST(windows_e2e, finds_default_def_up_to_the_last_backslash_of_the_program_path) {
    temp_dir dir;
    CreateDirectoryA((dir / "bin").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(xlatsrc_binary().c_str(), (dir / "bin\\xlatsrc.exe").c_str(), FALSE));
    write_file(dir / "bin\\default.def", definition_text("", {{"цел", "long"}}));
    write_file(dir / "default.def", definition_text("", {{"цел", "short"}}));
    write_file(dir / "in.c", "цел x;");
    const struct {
        std::string program;
        const char* output;
    } cases[] = {
        {dir / "bin\\xlatsrc.exe", "long x; "},
        {"bin\\xlatsrc.exe", "long x; "},
        {"bin\\xlatsrc", "long x; "},
        {"bin/xlatsrc.exe", "short x; "},  // a slash separates nothing
    };
    for (const auto& c : cases) {
        DeleteFileA((dir / "out.c").c_str());
        const auto result = run_process({c.program, "in.c", "out.c"}, {{}, dir.path().string(), {}});
        EXPECT_EQ(result.status, 0) << c.program << "\n" << result.output;
        EXPECT_EQ(read_file(dir / "out.c"), c.output) << c.program;
    }
}

// The input is a named pipe that the test feeds, so the run is certainly in
// the middle of its input, with output written, when it is killed: the
// temporary file goes with it, and the old output stays.
TEST(windows_e2e, killed_run_leaves_the_old_output_and_no_temporary_file) {
    temp_dir dir;
    write_file(dir / "defs.def", definition_text("", {{"цел", "int"}}));
    write_file(dir / "out.c", "old");
    const std::string before = list_directory(dir.path());
    const std::string pipe_name = "\\\\.\\pipe\\xlatsrc-test-" + std::to_string(std::random_device()());
    const HANDLE pipe = CreateNamedPipeA(pipe_name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 1 << 16, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ConnectNamedPipe(pipe, &overlapped);

    std::string command_line = "xlatsrc.exe " + pipe_name + " out.c " + dir / "defs.def";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(xlatsrc_binary().c_str(), command_line.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, dir.path().string().c_str(), &startup, &child));
    // Connected once the run opens its input; then more than the pipe and
    // the program's blocks hold.
    const HANDLE connecting[] = {overlapped.hEvent, child.hProcess};
    EXPECT_EQ(WaitForMultipleObjects(2, connecting, FALSE, 20000), WAIT_OBJECT_0) << "the run did not open its input";
    const std::string lines = [] {
        std::string text;
        for (int i = 0; i < 20000; ++i) text += "цел x; /* цел */\n";
        return text;
    }();
    bool fed = true;
    for (int round = 0; round < 4 && fed; ++round) {
        ResetEvent(overlapped.hEvent);
        DWORD written = 0;
        if (!WriteFile(pipe, lines.data(), static_cast<DWORD>(lines.size()), nullptr, &overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            fed = false;
        else
            fed = GetOverlappedResult(pipe, &overlapped, &written, TRUE) && written == lines.size();
    }
    EXPECT_TRUE(fed) << "the run ended early";
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    CloseHandle(pipe);
    CloseHandle(overlapped.hEvent);

    EXPECT_EQ(list_directory(dir.path()), before);
    EXPECT_EQ(read_file(dir / "out.c"), "old");
}

}  // namespace
}  // namespace xlatsrc::test
