// What a user who makes a mistake is told on standard error, in the form
// compilers use, while standard output keeps exactly its console lines; the
// warnings of runs that would otherwise succeed with a wrong result; and the
// conventions around the command line (--help, --version, "-", XLATSRC_QUIET).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/xlatsrc_run.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

// A constant instead of an #ifdef lets the tests choose between expected texts in ordinary
// expressions, so both alternatives are compiled on either system.
constexpr bool on_windows =
#ifdef _WIN32
    true;
#else
    false;
#endif

// "DIR/" in `text` stands for the test directory, with the system's separator.
std::string expand(const temp_dir& dir, std::string text) {
    // Joining an empty name adds the trailing separator, so the prefix replaces all four
    // characters of "DIR/", slash included.
    const std::string prefix = (dir.path() / "").string();
    // The search goes on behind the inserted prefix. Searching from the start again would never
    // end if the test directory's own path held "DIR/".
    for (auto at = text.find("DIR/"); at != std::string::npos; at = text.find("DIR/", at + prefix.size()))
        text.replace(at, 4, prefix);
    return text;
}

// A valid definition file with one rule and an empty locale line, for the cases whose fault lies
// in the input or the output. It must stay above failure_cases, which copies it during start-up:
// objects in one source file are initialized in the order they are written.
const std::string good_def = definition_text("", {{"цел", "int"}});

// One run that must fail with status 1. The first of args has to be the input's name, because the
// test builds the expected "Processing:" line from it. The texts are compared whole, so errors
// must include its final line break, while message leaves it out and the test adds it.
struct failure_case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::vector<std::string> dirs;
    std::vector<std::string> args;  // "DIR/" as in expand()
    const char* locale;
    std::string message;            // the console's line
    std::string errors;             // standard error, "DIR/" as in expand()
    // Empty means that both systems print the text in errors.
    std::string windows_errors = {};  // where the Windows program says it otherwise
    // Comes after windows_errors, so a case that sets it must first give {} there, as
    // output_device_full does.
    bool posix_only = false;
};

// GoogleTest finds this by its name and parameter types and prints the case's name in its
// messages. Without it, the struct would be shown as raw bytes.
void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

// The common end of several expected messages, line break included. It follows the closing
// parenthesis that names the encoding's source, hence the leading semicolon.
const std::string utf8_hint =
    "; the file may be saved in a code page: name it, for example LC_ALL=ru_RU.CP1251, or convert the "
    "file to UTF-8\n";
// The Windows text cannot advise setting LC_ALL, since the encoding there comes from the ANSI code
// page.
const std::string utf8_hint_windows =
    "; the file may be saved in a code page: save it in the ANSI code page or as UTF-8 with a "
    "byte-order mark\n";

const failure_case failure_cases[] = {
    {"definition_missing", {{"in.c", "x"}}, {}, {"in.c", "out.c", "DIR/none.def"}, "C.UTF-8",
     "Cannot open definition file",
     "xlatsrc: DIR/none.def: error: no definition file of this name; tried DIR/none.def (No such file "
     "or directory)\n"},
    {"bad_locale_name", {{"d.def", definition_text("Klingon_Qo'noS", {})}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "bad locale name",
     "xlatsrc: DIR/d.def:2:1: error: line 2 names the locale \"Klingon_Qo'noS\", which is not known; "
     "write for example ru_RU.UTF-8, Russian_Russia.1251, .1251 or C.UTF-8, or leave the line empty for "
     "the environment's locale\n"},
    {"definition_is_a_directory", {{"in.c", "x"}}, {"d.def"}, {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8",
     "Cannot read file.", "xlatsrc: DIR/d.def: error: cannot read the definition file: Is a directory\n"},
    {"key_followed_by_an_empty_line", {{"d.def", "\xEF\xBB\xBFt\n\nцел\n\nx\ny\n"}, {"in.c", "x"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Invalid definition file",
     "xlatsrc: DIR/d.def:4:1: error: the key \"цел\" on line 3 is followed by an empty line, where its "
     "value must be: each rule is a key line and a value line\n"},
    {"key_at_the_end", {{"d.def", "\xEF\xBB\xBFt\n\nцел\nint\nвернуть\n"}, {"in.c", "x"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Invalid definition file",
     "xlatsrc: DIR/d.def:6:1: error: the key \"вернуть\" on line 5 has no value line before the end of "
     "the file: add the value on the next line\n"},
    {"key_ended_by_cr_cr_lf", {{"d.def", "t\r\n\r\nцел\r\r\nint\r\n"}, {"in.c", "x"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Invalid definition file",
     "xlatsrc: DIR/d.def:4:1: error: the key \"цел\" on line 3 ends with CR CR LF, read as a line end "
     "and an empty line: save the file with plain line ends\n"},
    {"stray_comment_line",
     {{"d.def", "\xEF\xBB\xBFt\n\nцел\nint\n# comment\nвернуть\nreturn\n"}, {"in.c", "x"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Invalid definition file",
     "xlatsrc: DIR/d.def:8:1: error: the key \"return\" on line 7 has no value line before the end of "
     "the file: add the value on the next line; the pairs may be shifted by a stray or a missing line at "
     "or above line 5\n"},
    {"invalid_utf8_in_the_definition", {{"d.def", "\xEF\xBB\xBFt\n\nцел\nx\xC0\xAFy\n"}, {"in.c", "x"}},
     {}, {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Invalid definition file",
     "xlatsrc: DIR/d.def:4:2: error: invalid UTF-8 (byte C0): save the definition file as UTF-8 or "
     "UTF-16\n"},
    {"input_missing", {{"d.def", good_def}}, {}, {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8",
     "Cannot open input file", "xlatsrc: in.c: error: cannot open the input file: No such file or directory\n"},
    {"output_directory_missing", {{"d.def", good_def}, {"in.c", "x"}}, {}, {"in.c", "no/out.c", "DIR/d.def"},
     "C.UTF-8", "Cannot create output file",
     "xlatsrc: no/out.c: error: cannot create the output file: No such file or directory\n"},
    {"output_is_a_directory", {{"d.def", good_def}, {"in.c", "x"}}, {"out.c"}, {"in.c", "out.c", "DIR/d.def"},
     "C.UTF-8", "Cannot create output file", "xlatsrc: out.c: error: cannot create the output file: Is a directory\n"},
    {"output_device_full", {{"d.def", good_def}, {"in.c", "x"}}, {}, {"in.c", "/dev/full", "DIR/d.def"},
     "C.UTF-8", "Cannot write to output file",
     "xlatsrc: /dev/full: error: cannot write to the output file: No space left on device\n", {}, true},
    {"input_is_a_directory", {{"d.def", good_def}}, {"in.c"}, {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8",
     "Cannot read from input file", "xlatsrc: in.c: error: cannot read the input file: Is a directory\n"},
    {"malformed_utf8", {{"d.def", good_def}, {"in.c", "int x;\nцел \xD0 y"}}, {}, {"in.c", "out.c", "DIR/d.def"},
     "C.UTF-8", "Cannot read from input file",
     "xlatsrc: in.c:2:5: error: byte offset 14: the byte D0 is no character of UTF-8 (the locale "
     "LC_ALL=C.UTF-8)" + utf8_hint,
     "xlatsrc: in.c:2:5: error: byte offset 14: the byte D0 is no character of UTF-8 (the ANSI code page "
     "65001)" + utf8_hint_windows},
    {"cp1251_read_as_utf8", {{"d.def", good_def}, {"in.c", "\xF6\xE5\xEB x;"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Cannot read from input file",
     "xlatsrc: in.c:1:1: error: byte offset 0: the byte F6 is no character of UTF-8 (the locale "
     "LC_ALL=C.UTF-8)" + utf8_hint,
     "xlatsrc: in.c:1:1: error: byte offset 0: the byte F6 is no character of UTF-8 (the ANSI code page "
     "65001)" + utf8_hint_windows},
    {"utf8_read_as_cp1253", {{"d.def", good_def}, {"in.c", "\n Ғ x;"}}, {}, {"in.c", "out.c", "DIR/d.def"},
     "el_GR.CP1253", "Cannot read from input file",
     "xlatsrc: in.c:2:2: error: byte offset 2: the byte D2 is no character of windows-1253 (the locale "
     "LC_ALL=el_GR.CP1253); the file is valid UTF-8: run with LC_ALL=C.UTF-8\n",
     "xlatsrc: in.c:2:2: error: byte offset 2: the byte D2 is no character of windows-1253 (the ANSI code "
     "page 1253); the file is valid UTF-8: save it as UTF-8 with a byte-order mark (UTF-8 with BOM), which "
     "selects UTF-8 whatever the code page\n"},
    {"utf8_cut_short", {{"d.def", good_def}, {"in.c", "int x; \xE2\x82"}}, {}, {"in.c", "out.c", "DIR/d.def"},
     "C.UTF-8", "Cannot read from input file",
     "xlatsrc: in.c:1:8: error: byte offset 7: the file ends inside a character (bytes E2 82) of UTF-8 "
     "(the locale LC_ALL=C.UTF-8)" + utf8_hint,
     "xlatsrc: in.c:1:8: error: byte offset 7: the file ends inside a character (bytes E2 82) of UTF-8 "
     "(the ANSI code page 65001)" + utf8_hint_windows},
    {"utf16_lone_surrogate", {{"d.def", good_def}, {"in.c", std::string("\xFF\xFEx\0\n\0\0\xD8y\0", 10)}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "C.UTF-8", "Cannot read from input file",
     "xlatsrc: in.c:2:1: error: byte offset 6: a UTF-16 unit without its pair (a lone surrogate) or an "
     "odd last byte, in UTF-16LE (the file's byte-order mark)\n"},
};

class diagnosed_failures : public testing::TestWithParam<failure_case> {};

// Sets up the case's directories and files, runs the program once and compares both streams for
// equality, so a second error line or a stray console line fails the test as surely as a wrong
// one.
TEST_P(diagnosed_failures, print_the_console_line_and_one_line_on_standard_error) {
    const failure_case& c = GetParam();
    // GTEST_SKIP returns from the test body, so nothing is created or run for a skipped case.
    if (on_windows && c.posix_only) GTEST_SKIP() << "POSIX only";
    temp_dir dir;
    // These directories stand where the program expects a file: one named d.def, in.c or out.c
    // provokes the "Is a directory" errors.
    for (const auto& name : c.dirs) fs::create_directory(dir.path() / name);
    for (const auto& [name, content] : c.files) write_file(dir.path() / name, content);
    std::vector<std::string> args;
    // "DIR/" is expanded in the arguments and, further down, in the expected errors, but not in
    // file contents or in message.
    for (const auto& arg : c.args) args.push_back(expand(dir, arg));

    const auto result = run_xlatsrc(dir, args, c.locale);

    // The "Processing:" line is expected even when the definition file is at fault, so it has to
    // be printed before that file is reported.
    EXPECT_EQ(result.output, banner + "Processing: " + args[0] + "\n" + c.message + "\n");
    EXPECT_EQ(result.errors, expand(dir, on_windows && !c.windows_errors.empty() ? c.windows_errors : c.errors));
    EXPECT_EQ(result.status, 1);
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, diagnosed_failures, testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A relative definition name that is nowhere: every place tried, in order.
TEST(diagnostics_e2e, a_missing_definition_name_lists_every_place_tried) {
    temp_dir dir;
    write_file(dir / "in.c", "x");
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", "rus.def"});
    // The directory of the program itself is the first place searched for a relative name; the
    // current directory is the last.
    const fs::path program_dir = fs::path(xlatsrc_binary()).parent_path();
    const std::string beside = (program_dir / "rus.def").string();
    EXPECT_EQ(result.status, 1);
    // Only the start and the end of the list are compared. The system's reason after the first
    // place, and whatever may stand between the two, are left open.
    EXPECT_TRUE(result.errors.starts_with("xlatsrc: rus.def: error: no definition file of this name; tried " +
                                          beside + " ("))
        << result.errors;
    EXPECT_TRUE(result.errors.ends_with(", rus.def (No such file or directory)\n")) << result.errors;
}

// A definition file past the bound of what is read says why it is refused:
// the system has no reason to give. Sparse, so that nothing is written.
TEST(diagnostics_e2e, a_definition_file_past_the_bound_says_so) {
    temp_dir dir;
    write_file(dir / "in.c", "x");
    write_file(dir / "d.def", "");
    // 2^30 + 1 = 1,073,741,825 bytes, a single byte over the bound of 1 GiB, so the test also
    // fails if the bound is moved up.
    fs::resize_file(dir / "d.def", (std::uint64_t{1} << 30) + 1);
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", "d.def"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot read file.\n");
    EXPECT_EQ(result.errors, "xlatsrc: d.def: error: cannot read the definition file: the file is larger than 1 GiB\n");
    // The definition file has to be refused before the output is created, or a failed run would
    // leave an empty out.c behind.
    EXPECT_FALSE(fs::exists(dir / "out.c"));
}

// The Windows program takes its locale from the code page, never "C".
#ifndef _WIN32
// Runs that succeed: standard error stays empty, or holds the one warning.
struct warning_case {
    const char* name;
    std::string input;
    // The variable that the run sets to locale; a warning that quotes the setting must name this
    // one.
    std::string locale_variable;  // LC_ALL, LANG
    std::string locale;
    std::string output;
    std::string errors;
};

void PrintTo(const warning_case& c, std::ostream* os) { *os << c.name; }

const warning_case warning_cases[] = {
    {"utf8_words_in_the_utf8_locale", "цел x;", "LC_ALL", "C.UTF-8", "int x; ", ""},
    {"ascii_in_the_c_locale", "int x;\n", "LC_ALL", "C", "int x;\n ", ""},
    {"utf8_words_in_the_c_locale", "int x;\n  цел y; цел z;", "LC_ALL", "C", "int x;\n  цел y; цел z; ",
     "xlatsrc: in.c:2:3: warning: the input holds bytes above 0x7F (the first D1), read in the C locale "
     "(LC_ALL=C), where they are no letters: the words that hold them are not translated; set LC_ALL to "
     "the encoding the file is saved in, for example LC_ALL=C.UTF-8\n"},
    {"utf16_without_its_mark", std::string("x\0;\0", 4), "LC_ALL", "C.UTF-8", "x; ",
     "xlatsrc: in.c: warning: the input holds zero bytes, as UTF-16 text without its byte-order mark does: "
     "save it as UTF-8, or as UTF-16 with its mark\n"},
    {"cp1251_text_in_cp1251", "\xF6\xE5\xEB x;", "LC_ALL", "ru_RU.CP1251", "int x; ", ""},
    {"unknown_locale_name", "int x;", "LANG", "xx_YY.NOWHERE", "int x; ",
     "xlatsrc: warning: LANG=xx_YY.NOWHERE names no locale that xlatsrc knows, so the input is read in the "
     "C locale and words with letters beyond ASCII are not translated; set it to a locale such as C.UTF-8 "
     "or ru_RU.CP1251\n"},
};

class warnings : public testing::TestWithParam<warning_case> {};

// The cases with empty errors matter as much as the others: they fail if a warning appears for an
// input that is read correctly.
TEST_P(warnings, leave_the_console_lines_and_the_status_alone) {
    const warning_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
    write_file(dir / "in.c", c.input);
    // The options are spelled out here so that a case can set LANG instead of LC_ALL.
    const auto result = run_xlatsrc({"in.c", "out.c", dir / "d.def"},
                                    {{{c.locale_variable, c.locale}}, dir.path().string(), {}});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(dir / "out.c"), c.output);
}

INSTANTIATE_TEST_SUITE_P(cases, warnings, testing::ValuesIn(warning_cases),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// The Notepad case: UTF-8 without its mark, read in the code page of the
// user's language, where every byte would be a letter of its own.
TEST(diagnostics_e2e, utf8_read_in_a_code_page_is_warned_of) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
    write_file(dir / "in.c", "цел x;");
    // Each letter of "цел" is two bytes in UTF-8, so windows-1251 reads six characters where the
    // key has three. The word is not recognized, yet the run succeeds, and the warning is the one
    // sign that something went wrong.
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}, "ru_RU.CP1251");
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors,
              on_windows ? "xlatsrc: in.c: warning: the input looks like UTF-8 but is read in windows-1251 (the "
                           "ANSI code page 1251), which turns each of its letters into two or more others: "
                           "save it as UTF-8 with a byte-order mark (UTF-8 with BOM)\n"
                         : "xlatsrc: in.c: warning: the input looks like UTF-8 but is read in windows-1251 "
                           "(LC_ALL=ru_RU.CP1251), which turns each of its letters into two or more others: "
                           "run with LC_ALL=C.UTF-8\n");
}

class translation_run : public testing::Test {
protected:
    translation_run() {
        write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
        write_file(dir / "in.c", "цел x;");
    }
    // Makes the input an hour old and the definition file two.
    void age_the_sources() {
        // The clock is read once, so the two times lie exactly an hour apart. Both are then
        // clearly older than any output written during the test, however coarse the file system's
        // times are.
        const auto now = fs::file_time_type::clock::now();
        set_modification_time(dir / "d.def", now - std::chrono::hours(2));
        set_modification_time(dir / "in.c", now - std::chrono::hours(1));
    }
    // Declared below the constructor but constructed before its body runs, so the files can be
    // written there.
    temp_dir dir;
};

TEST_F(translation_run, an_edited_definition_file_makes_the_output_stale) {
    age_the_sources();
    ASSERT_EQ(run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}).status, 0);
    EXPECT_EQ(read_file(dir / "out.c"), "int x; ");
    // Taken before the definition file is edited: the two times set below are relative to this
    // one, not to the clock.
    const auto output_time = fs::last_write_time(dir / "out.c");

    // The same time as the output counts as up to date, as for the input.
    write_file(dir / "d.def", definition_text("", {{"цел", "long"}}));
    // Writing the file gave it the current time, which would already make the output stale.
    // Setting it back to the output's time tests the boundary: the run prints just the banner and
    // the old "int x; " stays, although the rule now says "long".
    set_modification_time(dir / "d.def", output_time);
    auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"});
    EXPECT_EQ(result.output, banner);
    EXPECT_EQ(read_file(dir / "out.c"), "int x; ");

    // One second past the output's time is enough to translate again. The input is still an hour
    // old, so the definition file alone can be the cause.
    set_modification_time(dir / "d.def", output_time + std::chrono::seconds(1));
    result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(read_file(dir / "out.c"), "long x; ");
}

TEST_F(translation_run, an_input_named_as_its_own_output_is_never_overwritten) {
    // Even with a definition file newer than the file.
    set_modification_time(dir / "in.c", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The output is spelled "./in.c", so comparing the two names as text would not show that they
    // are the same file. The fixture has just written d.def, which is newer than the aged in.c, so
    // the time rule alone would ask for a translation over the source.
    const auto result = run_xlatsrc(dir, {"in.c", "./in.c", dir / "d.def"});
    EXPECT_EQ(result.output, banner);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(dir / "in.c"), "цел x;");
}

TEST_F(translation_run, definition_names_are_found_in_the_current_directory_last) {
    // The program is started by its absolute path, as build tools start it.
    ASSERT_TRUE(fs::path(xlatsrc_binary()).is_absolute());
    for (const std::string name : {"./d.def", "d.def"}) {
        // Without this the second name would find the output of the first run up to date, and the
        // run would print just the banner.
        fs::remove(dir.path() / "out.c");
        const auto result = run_xlatsrc(dir, {"in.c", "out.c", name});
        EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n") << name << result.errors;
        EXPECT_EQ(read_file(dir / "out.c"), "int x; ") << name;
    }
}

TEST_F(translation_run, help_and_version) {
    // Help goes to standard output without the banner, so its text starts with the usage line.
    auto result = run_xlatsrc(dir, {"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.starts_with("Usage: xlatsrc input_file output_file [def_file_name]\n"));
    // The leading line break and the trailing space in the first three make sure that each
    // argument has an entry at the start of a line. The reference to the manual page may stand
    // anywhere.
    for (const char* line : {"\n  input_file ", "\n  output_file ", "\n  def_file_name ", "xlatsrc(1)"})
        EXPECT_NE(result.output.find(line), std::string::npos) << line;
    EXPECT_EQ(result.errors, "");

    result = run_xlatsrc(dir, {"--version"});
    EXPECT_EQ(result.output, "xlatsrc 1.0\n");
    EXPECT_EQ(result.status, 0);

    // Any other single argument is a file name, and one is too few.
    result = run_xlatsrc(dir, {"--verbose"});
    // This usage text differs from that of --help: it follows the banner, names xlatsrc.exe on
    // every system, and comes with status 1.
    EXPECT_EQ(result.output, banner + "Usage:\nxlatsrc.exe input_file output_file [def_file_name]\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(translation_run, quiet_runs_print_failures_only) {
    process_options options = xlatsrc_options(dir);
    // Added to the usual options instead of replacing them, so that the run keeps its normal
    // environment and directory.
    options.environment.emplace_back("XLATSRC_QUIET", "1");
    auto result = run_xlatsrc({"in.c", "out.c", dir / "d.def"}, options);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(dir / "out.c"), "int x; ");

    result = run_xlatsrc({"missing.c", "out2.c", dir / "d.def"}, options);
    // On failure the message line stays, but the banner and the "Processing:" line before it are
    // still left out.
    EXPECT_EQ(result.output, "Cannot open input file\n");
    EXPECT_EQ(result.errors, "xlatsrc: missing.c: error: cannot open the input file: No such file or directory\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(translation_run, dash_reads_standard_input_and_writes_standard_output) {
    write_file(dir / "stdin.c", "цел y;");
    process_options options = xlatsrc_options(dir);
    // The same options serve all the runs below, including the last, which names in.c and must
    // ignore what standard input offers.
    options.input_file = dir / "stdin.c";
    // Standard output holds the translation alone; the console lines go to
    // standard error. An existing file named "-" plays no part.
    write_file(dir / "-", "not read");
    auto result = run_xlatsrc({"-", "-", dir / "d.def"}, options);
    // Compared for equality, because a single console line mixed into the translation would spoil
    // it for the next program in a pipe.
    EXPECT_EQ(result.output, "int y; ");
    EXPECT_EQ(result.errors, banner + "Processing: -\nGenerated: -\n");
    EXPECT_EQ(result.status, 0);

    // With a file as the output, the console lines return to standard output even though the input
    // is still "-".
    result = run_xlatsrc({"-", "out.c", dir / "d.def"}, options);
    EXPECT_EQ(result.output, banner + "Processing: -\nGenerated: out.c\n");
    EXPECT_EQ(read_file(dir / "out.c"), "int y; ");
    // Standard input is never up to date.
    result = run_xlatsrc({"-", "out.c", dir / "d.def"}, options);
    // The previous run has just written out.c, newer than the definition file. For a named input
    // that would mean up to date, but here the translation is done again.
    EXPECT_EQ(result.output, banner + "Processing: -\nGenerated: out.c\n");

    result = run_xlatsrc({"in.c", "-", dir / "d.def"}, options);
    // "int x; " comes from in.c; "int y; " would mean that standard input had been read instead.
    EXPECT_EQ(result.output, "int x; ");
    EXPECT_EQ(read_file(dir / "-"), "not read");
}

// Inputs with a byte-order mark, read under a locale of another encoding:
// the mark decides; a UTF-8 output starts with a mark again, another none.
TEST(byte_order_marks, select_the_input_encoding_and_carry_over_to_utf8_outputs) {
    const std::string text = "цел x;\r\n";
    // The length is given because the text holds zero bytes: 2 for the mark and 2 for each of the
    // 8 characters, from "ц" (U+0446, stored as 46 04) to the line feed, make 18.
    const std::string utf16le("\xFF\xFE\x46\x04\x35\x04\x3B\x04 \0x\0;\0\r\0\n\0", 18);
    const std::string utf16be("\xFE\xFF\x04\x46\x04\x35\x04\x3B\0 \0x\0;\0\r\0\n", 18);
    const struct {
        const char* name;
        std::string input;
    } inputs[] = {{"utf8", "\xEF\xBB\xBF" + text}, {"utf16le", utf16le}, {"utf16be", utf16be}};
    // The locale named in the definition file sets the output's encoding. The translated text is
    // plain ASCII, so the two expected outputs differ in the mark alone; the CR LF is kept, and
    // the added space follows it.
    const struct {
        const char* definition_locale;
        std::string output;
    } outputs[] = {{"C.UTF-8", "\xEF\xBB\xBFint x;\r\n "}, {"ru_RU.CP1251", "int x;\r\n "}};
    for (const auto& in : inputs)
        for (const auto& out : outputs) {
            // A new directory for each pair, so that no output of an earlier pair can count as up
            // to date.
            temp_dir dir;
            write_file(dir / "d.def", definition_text(out.definition_locale, {{"цел", "int"}}));
            write_file(dir / "in.c", in.input);
            // The run's locale is windows-1251, in which none of the three inputs is written. The
            // empty standard error checks that the mark also prevents the warning about UTF-8 read
            // in a code page.
            const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}, "ru_RU.CP1251");
            EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n") << in.name << result.errors;
            EXPECT_EQ(result.errors, "") << in.name;
            EXPECT_EQ(read_file(dir / "out.c"), out.output) << in.name << " to " << out.definition_locale;
        }
}

TEST(byte_order_marks, an_input_without_a_mark_gives_an_output_without_one) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("C.UTF-8", {{"цел", "int"}}));
    // "цел" in windows-1251, the run's locale. The output is UTF-8, as in one half of the test
    // above, but gets no mark: that depends on the input having one, not on the output's encoding
    // alone.
    write_file(dir / "in.c", "\xF6\xE5\xEB x;");
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}, "ru_RU.CP1251");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(read_file(dir / "out.c"), "int x; ");
}

#ifndef _WIN32
// Pipes and devices hold no file whose time could be up to date: whatever
// their times, the translation is written to them.
TEST_F(translation_run, pipes_are_written_whatever_their_times) {
    // The negative age puts the input's time an hour into the future, so the pipe is tried both
    // newer and older than the input.
    for (const auto input_age : {std::chrono::hours(1), -std::chrono::hours(1)}) {
        set_modification_time(dir / "in.c", fs::file_time_type::clock::now() - input_age);
        for (const char* output : {"/dev/stdout", "/proc/self/fd/1"}) {
            const auto result = run_xlatsrc(dir, {"in.c", output, dir / "d.def"});
            // The output is the same pipe that carries the console lines, so this also fixes their
            // order: "Processing:" must be flushed before the translation is written, and
            // "Generated:" must come after it. The translation ends in a space, not a line break,
            // so "Generated:" follows on the same line.
            EXPECT_EQ(result.output, banner + "Processing: in.c\nint x; Generated: " + output + "\n")
                << output << result.errors;
            EXPECT_EQ(result.status, 0);
        }
    }
}

TEST_F(translation_run, a_fifo_newer_than_the_input_is_written) {
    // The FIFO is created after this with the current time and is therefore newer than both
    // sources; a regular file with that time would be up to date and left alone.
    age_the_sources();
    const std::string fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that does not wait, so that the program's open succeeds; what
    // the program writes fits in the FIFO.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto result = run_xlatsrc(dir, {"in.c", fifo, dir / "d.def"});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: " + fifo + "\n");
    char buffer[64];
    const ssize_t count = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // A failed read returns -1, which would turn into an enormous length; it is taken as empty, so
    // the comparison fails normally.
    EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0), "int x; ");
}
#endif

}  // namespace
}  // namespace xlatsrc::test
