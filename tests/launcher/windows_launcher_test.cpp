// xlatsrc-cc.exe under wine with a stand-in compiler (standin_compiler.cpp):
// the arguments it passes on arrive whole, the diagnostics of GCC, Clang
// and MSVC on Windows come back at the user's file, line, column and words,
// and the mirrors in the user's temporary directory go when their runs do.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

TEST(windows_launcher, passes_arguments_whole_and_maps_each_compilers_diagnostics) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}, {"главная", "main"}, {"число", "count"}}));
    write_file(dir / "main.c", "цел главная() {\n    цел x;\n    число = 1;\n}\n");
    // Spaces, quotes, backslashes before a quote and at the end, non-ASCII.
    const std::vector<std::string> tricky = {
        "-DA=x y", "-DB=a\"b", "-DC=dir\\", "-DD=dir with space\\", "-DE=a\\\\\"b", "-DF=привет\\x", "-DG=\\\\srv\\x",
    };
    std::vector<std::string> command = {build_path(XLATSRC_CC_BINARY), "--def", "d.def",
                                        build_path(XLATSRC_STANDIN_COMPILER), "-c", "main.c", "-o", "main.o"};
    // Windows hands a program one command line, which it splits itself, so the launcher has to
    // quote again what it received. In "-DD=dir with space\" the space calls for quotes, and the
    // last backslash would then escape the closing quote unless it is doubled.
    command.insert(command.end(), tricky.begin(), tricky.end());
    process_options options = xlatsrc_options(dir);
    const process_result result = run_process(command, options);
    const std::string output = console_text(result.output);
    // The newline is part of the search, so an argument that was split or cut is not found: "-DA=x
    // y" broken at its space would print "arg: -DA=x" and end the line there.
    for (const std::string& arg : tricky) EXPECT_NE(output.find("arg: " + arg + "\n"), std::string::npos) << arg;
    EXPECT_EQ(output.find("arg: main.c\n"), std::string::npos) << "the compiler is given the translation";
    const std::string errors = console_text(result.errors);
    EXPECT_EQ(errors.substr(0, errors.find("xlatsrc-cc: note:")),
              "main.c:3:5: error: \xE2\x80\x98число\xE2\x80\x99 undeclared\n"
              "main.c:3:5: error: use of undeclared identifier 'число'\n"
              "main.c(3,5): error C2065: 'число': undeclared identifier\n"
              "main.c(3): error C2143: syntax error: missing ';' before '}'\n")
        << output;
    EXPECT_EQ(result.status, 1);
}

// SARIF's URIs ("file:///c:/…", the drive letter as the compiler spells it)
// and GCC's JSON paths name the user's file.
TEST(windows_launcher, maps_the_paths_of_sarif_and_json) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}, {"число", "count"}}));
    write_file(dir / "main.c", "цел x;\nцел y;\n    число = 1;\n");
    // Both formats run on the same files in the same directory; the second run must not depend on
    // anything the first one left.
    for (const std::string format : {"sarif", "json"}) {
        const process_result result =
            run_process({build_path(XLATSRC_CC_BINARY), "--def", "d.def", build_path(XLATSRC_STANDIN_COMPILER),
                         "-fdiagnostics-format=" + format, "-c", "main.c"},
                        xlatsrc_options(dir));
        const std::string errors = console_text(result.errors);
        // A path may be spelled with either separator, so both are looked for. The launcher's own
        // "xlatsrc-cc: note:" lines do not match, as a colon follows the name there.
        EXPECT_EQ(errors.find("xlatsrc-cc\\"), std::string::npos) << format << ": a path of the mirror\n" << errors;
        EXPECT_EQ(errors.find("xlatsrc-cc/"), std::string::npos) << format << ": a path of the mirror\n" << errors;
        // The SARIF text is matched from the last slash to the end of the object, because the
        // directory before it differs from run to run. The JSON path has to be the bare name given
        // on the command line.
        EXPECT_NE(errors.find(format == "sarif" ? "/main.c\"}" : "\"file\": \"main.c\""), std::string::npos)
            << format << "\n" << errors;
        EXPECT_NE(errors.find("число"), std::string::npos) << format << "\n" << errors;
    }
}

namespace fs = std::filesystem;

// A directory and a source whose names the ANSI code page lacks.
TEST(windows_launcher, maps_the_diagnostics_of_a_source_named_in_any_script) {
    temp_dir dir;
    // Cyrillic and Greek together, so that one single-script code page cannot hold the directory's
    // name.
    const fs::path project = dir.path() / utf8_path("проект ελ");
    fs::create_directories(project);
    write_file(project / "d.def", definition_text("", {{"цел", "int"}, {"число", "count"}}));
    write_file(project / utf8_path("главный.c"), "цел x;\nцел y;\n    число = 1;\n");
    process_options options = xlatsrc_options(dir);
    // The run starts inside the project, so d.def and the source are named relative to it, and the
    // diagnostics must give the source's name in the same relative form.
    options.working_directory = utf8_text(project);
    const process_result result = run_process(
        {build_path(XLATSRC_CC_BINARY), "--def", "d.def", build_path(XLATSRC_STANDIN_COMPILER), "-c", "главный.c"},
        options);
    const std::string errors = console_text(result.errors);
    EXPECT_EQ(errors.substr(0, errors.find("xlatsrc-cc: note:")),
              "главный.c:3:5: error: \xE2\x80\x98число\xE2\x80\x99 undeclared\n"
              "главный.c:3:5: error: use of undeclared identifier 'число'\n"
              "главный.c(3,5): error C2065: 'число': undeclared identifier\n"
              "главный.c(3): error C2143: syntax error: missing ';' before '}'\n")
        << console_text(result.output);
    EXPECT_EQ(result.status, 1);
}

// The names in `dir`.
std::set<std::wstring> names_in(const fs::path& dir) {
    // A set, because a directory is listed in no fixed order; wide strings, because they keep
    // names that the ANSI code page cannot spell.
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().wstring());
    return names;
}

// Makes the directory `path` look untouched for an hour.
void age(const fs::path& path) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS, and
    // FILE_WRITE_ATTRIBUTES is the right that SetFileTime needs.
    const HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A failed assertion leaves this function alone; the calling test goes on.
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // A FILETIME counts units of 100 nanoseconds, 10,000,000 to the second, so an hour is
    // 36,000,000,000 of them. That is more than the low half holds, and the union lets the
    // subtraction borrow from the high half.
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 3600ull * 10'000'000ull;
    const FILETIME then{time.LowPart, time.HighPart};
    // The null pointers leave the creation and access times as they are; the last write time alone
    // moves back.
    SetFileTime(handle, nullptr, nullptr, &then);
    CloseHandle(handle);
}

// Two directories are equally old and differ in that one has a lock file held open. The run must
// remove the one without a lock, keep the other and leave no mirror of its own.
TEST(windows_launcher, removes_its_mirror_and_those_that_killed_runs_left) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
    write_file(dir / "main.c", "цел x;\n");
    // A temporary directory of the run's own, which no other test's runs share.
    const fs::path own = dir.path() / "temp" / "xlatsrc-cc";
    fs::create_directories(own / L"left-by-a-killed-run/abs");
    write_file(own / L"left-by-a-killed-run/abs/main.c", "int x;");
    fs::create_directories(own / L"held-by-a-running-one");
    // Share mode 0 makes another attempt to open the lock file fail while this handle lives, as if
    // a running launcher held it. FILE_FLAG_DELETE_ON_CLOSE removes the file when the handle is
    // closed.
    const HANDLE held = CreateFileW((own / L"held-by-a-running-one.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Ageing comes after the directories are filled, because creating an entry in a directory
    // renews its last write time.
    age(own / L"left-by-a-killed-run");
    age(own / L"held-by-a-running-one");
    // Taken after the lock file exists and before the run, so what is expected is the held
    // directory and its lock. A leftover of the run itself would show up as an extra name.
    std::set<std::wstring> expected = names_in(own);
    expected.erase(L"left-by-a-killed-run");

    process_options options = xlatsrc_options(dir);
    // Both variables are set because Windows looks at TMP before TEMP; an inherited TMP would lead
    // the run to the shared directory.
    options.environment.insert(options.environment.end(), {{"TMP", dir / "temp"}, {"TEMP", dir / "temp"}});
    const process_result result = run_process(
        {build_path(XLATSRC_CC_BINARY), "--def", "d.def", build_path(XLATSRC_STANDIN_COMPILER), "-c", "main.c"},
        options);
    EXPECT_EQ(result.status, 1) << result.errors;  // the stand-in reports its diagnostics
    EXPECT_EQ(names_in(own), expected);
    // Closed after the comparison: closing deletes the lock file, which is among the expected
    // names. The checks above do not end the test when they fail, so this line is still reached.
    CloseHandle(held);
}

}  // namespace
}  // namespace xlatsrc::test
