// The Windows platform file: file times, devices, the replacement of the
// output and the environment's locale, against the system itself.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "platform/output_file.hpp"
#include "platform/platform.hpp"
#include "driver/up_to_date.hpp"
#include "support/files.hpp"
#include "support/wine.hpp"

namespace xlatsrc {
namespace {

using test::list_directory;
using test::read_file;
using test::temp_dir;
using test::write_file;

// Sets a file's modification time to `ticks` of 100 ns since 1601.
void set_modification_ticks(const std::string& path, std::uint64_t ticks) {
    // Changing the times needs only the right to write attributes. OPEN_EXISTING makes a missing
    // file fail here instead of creating it.
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // A fatal assertion needs a function that returns void, and leaves only this helper, not the
    // calling test.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // FILETIME holds the low 32 bits first, then the high 32.
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// Times must survive at full precision, since a make-like comparison of two files can turn on a
// single tick.
TEST(platform_windows, reads_modification_times_to_the_100_ns) {
    temp_dir dir;
    write_file(dir / "in.c", "x");
    write_file(dir / "out.c", "y");
    constexpr std::uint64_t ticks = 133'456'789'011'234'567;  // a time in 2023
    set_modification_ticks(dir / "in.c", ticks);
    // The ticks split into whole seconds since 1601 and the remainder: 133456789011234567 /
    // 10000000 is 13345678901, with 1234567 left over.
    EXPECT_EQ(platform::modification_time(dir / "in.c"),
              (platform::file_time{13'345'678'901, 1'234'567}));

    // One tick older is older: the up-to-date rule sees it.
    set_modification_ticks(dir / "out.c", ticks - 1);
    EXPECT_FALSE(is_up_to_date(dir / "in.c", dir / "out.c"));
    set_modification_ticks(dir / "out.c", ticks);
    // Equal times count as up to date; only an older output is stale.
    EXPECT_TRUE(is_up_to_date(dir / "in.c", dir / "out.c"));
    // A missing file gives an empty result, not a time of zero.
    EXPECT_FALSE(platform::modification_time(dir / "missing.c"));
}

TEST(platform_windows, tells_devices_and_directories_from_files) {
    temp_dir dir;
    write_file(dir / "file.c", "x");
    CreateDirectoryA((dir / "sub").c_str(), nullptr);
    // A device name counts in any case, with an extension, a colon or a directory before it. It
    // must be the whole base name, so NULL and a.nul are ordinary, and COM0 is no device. A
    // directory is special too, but a missing file is not, as an output may not exist yet.
    const struct {
        std::string path;
        bool special;
    } cases[] = {
        {"NUL", true},           {"nul", true},           {"nul.txt", true},
        {dir / "NUL", true},     {"CON", true},           {"COM1", true},
        {"lpt9.c", true},        {"NUL:", true},          {R"(\\.\NUL)", true},
        {dir / "sub", true},     {dir / "file.c", false}, {dir / "missing.c", false},
        {"NULL", false},         {"COM0", false},         {dir / "a.nul", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::is_special_file(c.path), c.special);
    }
}

// NUL keeps nothing that could be read back, so the test checks that each step reports success.
TEST(platform_windows, writes_a_device_in_place) {
    output_file output;
    ASSERT_TRUE(output.create("NUL"));
    EXPECT_TRUE(output.write("int x;"));
    EXPECT_TRUE(output.commit());
}

TEST(platform_windows, replaces_the_output_only_on_commit) {
    temp_dir dir;
    write_file(dir / "out.c", "old");
    {
        // The inner scope runs the destructor without a commit, as an early exit from a
        // translation would.
        output_file output;
        ASSERT_TRUE(output.create(dir / "out.c"));
        EXPECT_TRUE(output.write("new"));
        // The new bytes are still apart from the output, so a reader sees the old text until the
        // commit.
        EXPECT_EQ(read_file(dir / "out.c"), "old");
    }  // not committed: the temporary goes, the old output stays
    EXPECT_EQ(list_directory(dir.path()), "out.c");
    EXPECT_EQ(read_file(dir / "out.c"), "old");

    output_file output;
    ASSERT_TRUE(output.create(dir / "out.c"));
    EXPECT_TRUE(output.write("new"));
    EXPECT_TRUE(output.commit());
    EXPECT_EQ(read_file(dir / "out.c"), "new");
    // No temporary is left beside the output after the commit either.
    EXPECT_EQ(list_directory(dir.path()), "out.c");
}

// Replacing a file puts a new one under its name, so the attributes of the old one must be carried
// over or respected.
TEST(platform_windows, keeps_a_hidden_output_hidden_and_refuses_a_read_only_one) {
    temp_dir dir;
    write_file(dir / "hidden.c", "old");
    SetFileAttributesA((dir / "hidden.c").c_str(), FILE_ATTRIBUTE_HIDDEN);
    output_file hidden;
    ASSERT_TRUE(hidden.create(dir / "hidden.c"));
    // Nothing is written, because only the attribute matters here.
    EXPECT_TRUE(hidden.commit());
    EXPECT_NE(GetFileAttributesA((dir / "hidden.c").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);

    write_file(dir / "locked.c", "old");
    SetFileAttributesA((dir / "locked.c").c_str(), FILE_ATTRIBUTE_READONLY);
    output_file locked;
    // The refusal comes at create, before any output is produced.
    EXPECT_FALSE(locked.create(dir / "locked.c"));
    // DeleteFile refuses a read-only file, so the attribute is cleared before the directory is
    // cleaned up.
    SetFileAttributesA((dir / "locked.c").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(read_file(dir / "locked.c"), "old");
}

// Two temporaries for the same output are open at once; one is named and the other is not, and
// closing both shows which one lasts.
TEST(platform_windows, makes_temporaries_that_vanish_unless_named) {
    temp_dir dir;
    auto first = platform::create_temporary_beside(dir / "out.c");
    auto second = platform::create_temporary_beside(dir / "out.c");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->path, "");  // doomed until named
    EXPECT_TRUE(platform::write_all(first->file, "kept"));
    EXPECT_TRUE(platform::write_all(second->file, "lost"));
    // Naming is what lets the file outlive its handle. The output's path is passed again because
    // the name is built from it.
    const auto name = platform::name_temporary(first->file, dir / "out.c");
    ASSERT_TRUE(name);
    // rfind with position 0 tests for a prefix; what follows the prefix differs from run to run.
    EXPECT_EQ(name->rfind(dir / ".out.c.xlatsrc-", 0), 0U) << *name;
    // Closing is what the system does for a killed run too.
    EXPECT_TRUE(platform::close_file(second->file));
    EXPECT_TRUE(platform::close_file(first->file));
    // Only the named file remains, so the second one vanished when it was closed.
    EXPECT_EQ(list_directory(dir.path()), std::filesystem::path(*name).filename().string());
    EXPECT_EQ(read_file(*name), "kept");
}

// A Unix symbolic link made through wine, which wine itself cannot remove:
// deleting it through wine deletes its target.
class unix_link {
public:
    // The target is stored in the link as given, so a relative one is resolved from the link's own
    // directory.
    unix_link(const std::string& target, std::string path) : path_(std::move(path)) {
        // Uses path_, since the parameter has been moved from by now. An exit status of 0 means
        // the link was made.
        made_ = test::wine::run_unix_program({"ln", "-s", target, path_}) == 0;
    }
    // A copy would remove the same link a second time when destroyed.
    unix_link(const unix_link&) = delete;
    unix_link& operator=(const unix_link&) = delete;
    // With -f, a link that is already gone is no error.
    ~unix_link() { test::wine::run_unix_program({"rm", "-f", path_}); }
    bool made() const { return made_; }
    // test -L looks at the link itself, so a regular file put in its place gives false.
    bool still_a_link() const { return test::wine::run_unix_program({"test", "-L", path_}) == 0; }

private:
    std::string path_;
    bool made_ = false;
};

TEST(platform_windows, replaces_the_target_of_a_symbolic_link) {
    temp_dir dir;
    write_file(dir / "target.c", "old");
    std::optional<unix_link> link;  // goes before the directory
    // A Unix path for the directory means the test runs under wine; without one, the system is
    // asked for a link of its own, and the optional stays empty.
    if (const auto unix_dir = test::wine::unix_path(dir.path().string())) {
        // wine makes no Windows links; a Unix one is what it has.
        link.emplace("target.c", *unix_dir + "/link.c");
        ASSERT_TRUE(link->made());
    } else if (!CreateSymbolicLinkA((dir / "link.c").c_str(), "target.c",
                                    SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "this system lets no one make symbolic links";
    }
    output_file output;
    ASSERT_TRUE(output.create(dir / "link.c"));
    EXPECT_TRUE(output.write("new"));
    EXPECT_TRUE(output.commit());
    // Read through the target's own name, which shows that the write went through the link.
    EXPECT_EQ(read_file(dir / "target.c"), "new");
    // Both names remain and no temporary does.
    EXPECT_EQ(list_directory(dir.path()), "link.c target.c");
    if (link) {
        EXPECT_TRUE(link->still_a_link());
    }
}

// A temporary named after its output has a longer name than the output, so this length shows
// whether such a name still fits. If the directory prefix takes 40 characters, 260 - 1 - 40 - 2
// leaves 217 letters, and with .c the path has 259.
TEST(platform_windows, writes_outputs_whose_names_are_as_long_as_names_go) {
    temp_dir dir;
    // As long as the "A" functions take: the whole path MAX_PATH less one.
    const std::string name = std::string(std::size_t{MAX_PATH} - 1 - (dir / "").size() - 2, 'a') + ".c";
    output_file output;
    ASSERT_TRUE(output.create(dir / name));
    EXPECT_TRUE(output.write("int x;"));
    EXPECT_TRUE(output.commit());
    EXPECT_EQ(read_file(dir / name), "int x;");
    EXPECT_EQ(list_directory(dir.path()), name);
}

TEST(platform_windows, a_directory_is_no_output) {
    temp_dir dir;
    write_file(dir / "in.c", "x");
    CreateDirectoryA((dir / "out.c").c_str(), nullptr);
    // Dates the input well before the new directory, so age alone would make out.c up to date; the
    // answer must come from its being a directory.
    set_modification_ticks(dir / "in.c", 133'456'789'011'234'567);
    EXPECT_FALSE(is_up_to_date(dir / "in.c", dir / "out.c"));
    output_file output;
    EXPECT_FALSE(output.create(dir / "out.c"));
}

TEST(platform_windows, removes_abandoned_temporaries_and_nothing_else) {
    temp_dir dir;
    constexpr std::uint64_t long_ago = 133'456'789'011'234'567;  // a time in 2023
    // The second name belongs to another output, b.c: the cleanup covers the whole directory, not
    // just the temporaries of out.c.
    const std::string abandoned = ".out.c.xlatsrc-0000abcd.tmp", other_output = ".b.c.xlatsrc-12345678.tmp";
    const std::string held = ".held.c.xlatsrc-0000abcd.tmp", recent = ".new.c.xlatsrc-0000abcd.tmp";
    // Near misses of the pattern: one lacks the leading dot, the other has its hex digits in
    // uppercase. Both are old, so only their form can save them.
    const std::string other_form = "x.xlatsrc-0000abcd.tmp", upper = ".x.xlatsrc-0000ABCD.tmp";
    for (const std::string& name : {abandoned, other_output, held, recent, other_form, upper}) {
        write_file(dir / name, "x");
        // The recent one keeps the time of its creation, since it may belong to a run still at
        // work.
        if (name != recent) set_modification_ticks(dir / name, long_ago);
    }
    // A run writing its temporary shares it with no one who would delete it.
    const HANDLE writing = CreateFileA((dir / held).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without this handle the held file would be just another abandoned one, and the test would
    // prove nothing about it.
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    platform::remove_abandoned_temporaries(dir / "out.c");
    CloseHandle(writing);
    // Of the six files, only the two that are old, well formed and not held open are gone.
    EXPECT_EQ(list_directory(dir.path()), ".held.c.xlatsrc-0000abcd.tmp .new.c.xlatsrc-0000abcd.tmp "
                                          ".x.xlatsrc-0000ABCD.tmp x.xlatsrc-0000abcd.tmp");
}

// The locale name must lead to the code page that GetACP reports, the one in which the "A"
// functions take file names by default.
TEST(platform_windows, names_the_environment_locale_so_that_it_resolves_to_the_ansi_code_page) {
    EXPECT_EQ(select_locale("", platform::environment_locale()).enc->code_page, GetACP());
}

}  // namespace
}  // namespace xlatsrc
