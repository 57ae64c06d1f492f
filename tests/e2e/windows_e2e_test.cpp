// What only the Windows program does: its console lines, the devices it
// writes in place, and the program paths it finds its definitions beside.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace xlatsrc::test
