// File names in any script, whatever the ANSI code page: the Windows program
// takes and opens them in UTF-16, shows them on a console as they are, and
// writes them to a pipe in the code page's bytes, "?" for what it lacks.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

std::wstring wide(const std::string& name) { return utf8_path(name).native(); }

std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(utf8_path(dir)))
        names.insert(utf8_text(entry.path().filename()));
    return names;
}

// A word of one script, and what a pipe shows of it in code pages 1251 and
// 1252; in UTF-8 (65001), where every name worked before, it is the word.
struct script_case {
    const char* script;
    std::string word;
    std::string in_1251;
    std::string in_1252;
};

const script_case scripts[] = {
    {"cyrillic", "файл", "\xF4\xE0\xE9\xEB", "????"},
    {"greek", "πηγή", "????", "????"},
    {"chinese", "源码", "??", "??"},
    // Held by 1252, in the bytes such a name gave before; 1251 lacks é.
    {"latin", "résumé", "r?sum?", "r\xE9sum\xE9"},
};

const unsigned code_pages[] = {1251, 1252, 65001};

const std::string& shown(const script_case& c, unsigned code_page) {
    return code_page == 1251 ? c.in_1251 : code_page == 1252 ? c.in_1252 : c.word;
}

process_options options_in(const temp_dir& dir, unsigned code_page) {
    process_options options{{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}};
    options.ansi_code_page = code_page;
    return options;
}

// The program copied to DIR\<word>\bin, with a definition beside it and
// another in DIR\<word>\share\xlatsrc, the installed data directory: the
// input's word becomes long through the one, short through the other.
// Input, output and definitions are all named in the script; the output
// exists, so that replacing it is part of the run.
TEST(windows_file_names, any_script_opens_creates_and_replaces_in_any_code_page) {
    for (const unsigned code_page : code_pages) {
        for (const script_case& c : scripts) {
            SCOPED_TRACE(std::string(c.script) + " in code page " + std::to_string(code_page));
            temp_dir dir;
            const std::string base = dir.path().string() + "\\";
            const std::string install = base + c.word + "\\";
            const std::string bin = install + "bin\\";
            fs::create_directories(utf8_path(bin));
            fs::create_directories(utf8_path(install + "share\\xlatsrc"));
            ASSERT_TRUE(CopyFileW(wide(xlatsrc_binary()).c_str(), wide(bin + "xlatsrc.exe").c_str(), FALSE));
            write_file(utf8_path(bin + c.word + ".def"), definition_text("", {{"whole", "long"}}));
            write_file(utf8_path(install + "share\\xlatsrc\\" + c.word + "-installed.def"),
                       definition_text("", {{"whole", "short"}}));
            const std::string input = c.word + ".c", output = c.word + ".out.c";
            write_file(utf8_path(base + input), "whole x;");
            write_file(utf8_path(base + output), "old");
            set_modification_time(utf8_path(base + output), fs::file_time_type::clock::now() - std::chrono::hours(1));
            const std::string lines = banner + "Processing: " + shown(c, code_page) + ".c\nGenerated: " +
                                      shown(c, code_page) + ".out.c\n";

            const std::vector<std::string> beside = {bin + "xlatsrc.exe", input, output, c.word + ".def"};
            auto result = run_process(beside, options_in(dir, code_page));
            EXPECT_EQ(console_text(result.output), lines);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(read_file(utf8_path(base + output)), "long x; ");
            EXPECT_EQ(names_in(base), (std::set<std::string>{c.word, input, output}));

            // Its time is read through the name too: up to date, nothing to do.
            result = run_process(beside, options_in(dir, code_page));
            EXPECT_EQ(console_text(result.output), banner);
            EXPECT_EQ(result.status, 0);

            ASSERT_TRUE(DeleteFileW(wide(base + output).c_str()));
            result = run_process({bin + "xlatsrc.exe", input, output, c.word + "-installed.def"},
                                 options_in(dir, code_page));
            EXPECT_EQ(console_text(result.output), lines);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(read_file(utf8_path(base + output)), "short x; ");
        }
    }
}

// On a console the names show as typed, every script at once, though no
// code page but UTF-8 holds them all.
TEST(windows_file_names, a_console_shows_names_as_they_are) {
    const std::string input = "файл-πηγή-源码-résumé.c", output = "выход-έξοδος-输出.c";
    for (const unsigned code_page : code_pages) {
        SCOPED_TRACE("code page " + std::to_string(code_page));
        temp_dir dir;
        const std::string base = dir.path().string() + "\\";
        write_file(utf8_path(base + "d.def"), definition_text("", {{"whole", "long"}}));
        write_file(utf8_path(base + input), "whole x;");
        auto options = options_in(dir, code_page);
        options.console = true;
        const auto result = run_xlatsrc({input, output, base + "d.def"}, options);
        EXPECT_EQ(result.output, banner + "Processing: " + input + "\nGenerated: " + output + "\n");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(read_file(utf8_path(base + output)), "long x; ");
    }
}

}  // namespace
}  // namespace xlatsrc::test
