// The run sequence as a user sees it: console lines, exit statuses, which
// message wins, and what is on disk afterwards.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

// Runs the built program in a fresh temp_dir for each case and compares its console text, exit
// status and the files it leaves. A test writes its input files, sets modification times where
// they matter, calls run_xlatsrc and reads the directory back. File times steer the run: an output
// at least as new as its input ends the run after the banner, so tests that need a translation
// start without an output or make it older. A translation ends with one added space, which the
// expected texts carry.
const std::string usage = banner + "Usage:\nxlatsrc.exe input_file output_file [def_file_name]\n";

TEST(driver_e2e, wrong_argument_counts_print_usage_and_touch_nothing) {
    // Two and three arguments are accepted, so these lists have 0, 1, 4 and 5.
    const std::vector<std::vector<std::string>> argument_lists = {
        {}, {"in.c"}, {"in.c", "out.c", "d.def", "extra"}, {"a", "b", "c", "d", "e"}};
    for (const auto& args : argument_lists) {
        temp_dir dir;
        write_file(dir / "in.c", "x");
        const auto result = run_xlatsrc(dir, args);
        EXPECT_EQ(result.output, usage) << args.size() << " arguments";
        EXPECT_EQ(result.status, 1);
        // The four-argument list begins with a usable input and output name, so an out.c here
        // would mean that extra arguments were ignored.
        EXPECT_EQ(list_directory(dir.path()), "in.c");
    }
}

TEST(driver_e2e, a_normal_run_prints_five_lines) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
    write_file(dir / "in.c", "цел x;\r\n");
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
    // The CR LF pair passes through unchanged, and the added space comes after it.
    EXPECT_EQ(read_file(dir / "out.c"), "int x;\r\n ");
    EXPECT_EQ(list_directory(dir.path()), "d.def in.c out.c");
}

// Sets the modification times of the input and the output, `gap` apart; the
// definition file is older than both.
void set_times(const temp_dir& dir, std::chrono::nanoseconds output_minus_input) {
    // With the base an hour back, d.def is two hours old and in.c one hour; a gap of -1000 ns
    // makes out.c one microsecond older than in.c.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    set_modification_time(dir / "d.def", base - std::chrono::hours(1));
    set_modification_time(dir / "in.c", base);
    set_modification_time(dir / "out.c", base + output_minus_input);
}

TEST(driver_e2e, up_to_date_rule_at_full_timestamp_resolution) {
    struct time_case {
        const char* name;
        std::chrono::nanoseconds output_minus_input;
        bool up_to_date;
    };
    // The microsecond case fails if times are compared in whole seconds: the two would then
    // usually look equal, and equal counts as up to date.
    const time_case cases[] = {
        {"output_later", std::chrono::seconds(5), true},
        {"equal_times", std::chrono::nanoseconds(0), true},
        {"input_edited_in_the_same_second", std::chrono::nanoseconds(-1000), false},
        {"input_later", std::chrono::seconds(-5), false},
    };
    for (const time_case& c : cases) {
        temp_dir dir;
        write_file(dir / "d.def", definition_text("", {}));
        write_file(dir / "in.c", "new");
        write_file(dir / "out.c", "old");
        // Must follow the writes, since writing a file sets its modification time to now.
        set_times(dir, c.output_minus_input);
        const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"});
        EXPECT_EQ(result.status, 0) << c.name;
        if (c.up_to_date) {
            // An up-to-date run prints no "Processing:" line and still exits with 0.
            EXPECT_EQ(result.output, banner) << c.name;
            EXPECT_EQ(read_file(dir / "out.c"), "old") << c.name;
        } else {
            EXPECT_EQ(read_file(dir / "out.c"), "new ") << c.name;
        }
    }
}

TEST(driver_e2e, up_to_date_output_needs_no_definition_file) {
    temp_dir dir;
    write_file(dir / "in.c", "x");
    // Naming one file as both input and output makes the two times equal, so the run ends before
    // it looks for the definition file.
    const auto result = run_xlatsrc(dir, {"in.c", "in.c", dir / "missing.def"});
    EXPECT_EQ(result.output, banner);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(dir / "in.c"), "x");
}

// A failing run: the files it starts with, and the message it must print.
struct failure_case {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    // Created before the run; one named like a file that the run opens gives a path that exists
    // but cannot serve as a file.
    std::vector<std::string> dirs;
    std::vector<std::string> args;  // "DIR/" is replaced by the directory's path
    // The last console line, without its newline.
    std::string message;
};

// The table is built before any temporary directory exists, so paths are completed here:
// "DIR/d.def" loses its first 4 characters and "d.def" is joined to the directory. Names such as
// "in.c" and "/dev/full" pass unchanged.
std::string expand(const temp_dir& dir, std::string arg) {
    if (arg.starts_with("DIR/")) arg = dir / arg.substr(4);
    return arg;
}

// The table below copies this while static objects are initialized, so it must stay defined above
// the table.
const std::string good_def = definition_text("", {{"цел", "int"}});

// Rows with two faults pin the order of the checks: opening the definition file, then opening the
// input, then creating the output, and only then rejecting a key without a value. In
// malformed_input, \xD0 starts a two-byte UTF-8 sequence that the end of the file cuts short.
const failure_case failure_cases[] = {
    {"definition_missing", {{"in.c", "x"}}, {}, {"in.c", "out.c", "DIR/none.def"},
     "Cannot open definition file"},
    {"definition_and_input_missing", {}, {}, {"in.c", "out.c", "DIR/none.def"},
     "Cannot open definition file"},
    {"bad_locale_name", {{"d.def", definition_text("Klingon_Qo'noS", {})}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "bad locale name"},
    {"definition_is_a_directory", {{"in.c", "x"}}, {"d.def"}, {"in.c", "out.c", "DIR/d.def"},
     "Cannot read file."},
    {"input_missing_output_kept", {{"d.def", good_def}, {"out.c", "previous"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "Cannot open input file"},
    {"input_missing_before_output_directory", {{"d.def", good_def}}, {},
     {"in.c", "no/out.c", "DIR/d.def"}, "Cannot open input file"},
    {"output_directory_missing", {{"d.def", good_def}, {"in.c", "x"}}, {},
     {"in.c", "no/out.c", "DIR/d.def"}, "Cannot create output file"},
    {"output_is_a_directory", {{"d.def", good_def}, {"in.c", "x"}}, {"out.c"},
     {"in.c", "out.c", "DIR/d.def"}, "Cannot create output file"},
    {"key_without_value", {{"d.def", definition_text("", {{"цел", ""}})}, {"in.c", "x"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "Invalid definition file"},
    {"key_without_value_output_kept",
     {{"d.def", definition_text("", {{"цел", ""}})}, {"in.c", "x"}, {"out.c", "previous"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "Invalid definition file"},
    {"output_directory_missing_before_invalid_definition",
     {{"d.def", definition_text("", {{"цел", ""}})}, {"in.c", "x"}}, {},
     {"in.c", "no/out.c", "DIR/d.def"}, "Cannot create output file"},
    {"malformed_input", {{"d.def", good_def}, {"in.c", "цел \xD0"}, {"out.c", "previous"}}, {},
     {"in.c", "out.c", "DIR/d.def"}, "Cannot read from input file"},
    {"input_is_a_directory", {{"d.def", good_def}}, {"in.c"}, {"in.c", "out.c", "DIR/d.def"},
     "Cannot read from input file"},
    {"output_device_full", {{"d.def", good_def}, {"in.c", "x"}}, {}, {"in.c", "/dev/full", "DIR/d.def"},
     "Cannot write to output file"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

class driver_failures : public testing::TestWithParam<failure_case> {};

TEST_P(driver_failures, print_the_message_and_leave_every_file_as_it_was) {
    const failure_case& c = GetParam();
#ifdef _WIN32
    if (c.args[1] == "/dev/full") GTEST_SKIP() << "Windows has no device that is always full";
#endif
    temp_dir dir;
    for (const auto& name : c.dirs) fs::create_directory(dir.path() / name);
    for (const auto& [name, content] : c.files) write_file(dir.path() / name, content);
    // An existing output is older than the input, so that the run goes ahead.
    if (fs::exists(dir.path() / "out.c"))
        set_modification_time(dir.path() / "out.c", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Taken after the set-up and before the run, so that a leftover temporary file shows as a
    // difference.
    const std::string before = list_directory(dir.path());

    std::vector<std::string> args;
    for (const auto& arg : c.args) args.push_back(expand(dir, arg));
    const auto result = run_xlatsrc(dir, args);

    // The "Processing:" line is expected even when the definition file is missing, so it comes
    // before any file is opened.
    EXPECT_EQ(result.output, banner + "Processing: " + args[0] + "\n" + c.message + "\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(list_directory(dir.path()), before);
    // The listing shows names only; this catches a file that was emptied or rewritten under its
    // old name.
    for (const auto& [name, content] : c.files) EXPECT_EQ(read_file(dir.path() / name), content) << name;
}

INSTANTIATE_TEST_SUITE_P(cases, driver_failures, testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(driver_e2e, failed_run_is_not_mistaken_for_up_to_date_next_time) {
    temp_dir dir;
    write_file(dir / "in.c", "цел x;");
    write_file(dir / "d.def", definition_text("", {{"цел", ""}}));
    // An out.c left by this failure would be newer than in.c, and the second run would stop at the
    // banner, also with status 0. Reading the output at the end tells the two apart.
    EXPECT_EQ(run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}).status, 1);
    write_file(dir / "d.def", definition_text("", {{"цел", "int"}}));
    EXPECT_EQ(run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}).status, 0);
    EXPECT_EQ(read_file(dir / "out.c"), "int x; ");
}

TEST(driver_e2e, definition_names_resolve_beside_the_program) {
    // The build puts default.def beside the program; a relative name is joined
    // to the program's directory, never to the working directory.
    temp_dir dir;
    write_file(dir / "in.c", "x");
    write_file(dir / "default.def", definition_text("Klingon", {}));
    auto result = run_xlatsrc(dir, {"in.c", "out.c"});
    EXPECT_EQ(result.status, 0) << result.output;
    // Needs a second output name: out.c is now newer than in.c, so a run onto it would end before
    // the definition name is resolved.
    result = run_xlatsrc(dir, {"in.c", "out2.c", "default.def"});
    EXPECT_EQ(result.status, 0) << result.output;
}

// POSIX permission bits; the Windows build has its own tests of what it
// keeps of a replaced file (tests/driver/platform_windows_test.cpp).
#ifndef _WIN32
TEST(driver_e2e, replaced_output_keeps_its_permissions_and_links) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {}));
    write_file(dir / "in.c", "new");
    write_file(dir / "target.c", "old");
    fs::permissions(dir / "target.c", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("target.c", dir / "link.c");
    // Makes the target an hour older than the input, or the run would take it as up to date and
    // replace nothing.
    fs::last_write_time(dir / "target.c", fs::file_time_type::clock::now() - std::chrono::hours(2));
    fs::last_write_time(dir / "in.c", fs::file_time_type::clock::now() - std::chrono::hours(1));

    EXPECT_EQ(run_xlatsrc(dir, {"in.c", "link.c", dir / "d.def"}).status, 0);
    // Putting a new file at the path as given would turn the link into a regular file and leave
    // target.c old.
    EXPECT_TRUE(fs::is_symlink(dir / "link.c"));
    EXPECT_EQ(read_file(dir / "target.c"), "new ");
    EXPECT_EQ(fs::status(dir / "target.c").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(list_directory(dir.path()), "d.def in.c link.c target.c");
}

TEST(driver_e2e, new_output_gets_the_permissions_of_an_ordinary_new_file) {
    temp_dir dir;
    write_file(dir / "d.def", definition_text("", {}));
    write_file(dir / "in.c", "x");
    // The mask can be read only by setting it, so it is cleared for a moment and put back on the
    // next line, before the program starts and inherits it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}).status, 0);
    struct stat status;
    ASSERT_EQ(::stat((dir / "out.c").c_str(), &status), 0);
    // With a mask of 022 this expects 0644; & 0777 drops the file type bits from st_mode.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}
#endif

}  // namespace
}  // namespace xlatsrc::test
