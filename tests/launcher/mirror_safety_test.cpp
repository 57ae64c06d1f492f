// xlatsrc-cc's mirror tree keeps to itself: no output of the compile may
// replace a file it translates, no path the user names leads a translated
// copy out of the mirror, only the user's own headers are translated.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned other_user = 61234;  // the id of no real user, for root to hand out

const std::string program = "#включить \"hdr.h\"\nцел главная(пусто) { вернуть ОДИН; }\n";
const std::string header = "#определить ОДИН 0\n";

// The launcher run in `cwd` with `args`, its mirror in `temporary`.
process_result launch_in(const fs::path& cwd, const fs::path& temporary, const std::vector<std::string>& args,
                         std::vector<std::pair<std::string, std::string>> environment = {},
                         std::optional<unsigned long long> file_size_limit = std::nullopt) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", XLATSRC_CC_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    environment.emplace_back("LC_ALL", "C.UTF-8");
    environment.emplace_back("TMPDIR", temporary.string());
    process_options options;
    options.environment = std::move(environment);
    options.working_directory = cwd.string();
    options.file_size_limit = file_size_limit;
    return run_process(argv, options);
}

TEST(launcher_mirror, an_output_that_is_a_translated_file_is_refused) {
    struct output_case {
        const char* name;
        std::vector<std::string> args;  // after the compiler's name
        const char* source;             // the file the output would replace
    };
    const output_case cases[] = {
        {"object over the source", {"-c", "main.c", "-o", "main.c"}, "main.c"},
        {"program over the source", {"-o", "main.c", "main.c"}, "main.c"},
        {"object over the source through a link", {"-c", "main.c", "-o", "link.o"}, "main.c"},
        {"object over a hard link of the source", {"-c", "main.c", "-o", "hard.o"}, "main.c"},
        {"object over an included header", {"-c", "main.c", "-o", "hdr.h"}, "hdr.h"},
        {"dependency file over the source", {"-c", "main.c", "-MD", "-MF", "./main.c"}, "main.c"},
    };
    for (const output_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        write_file(dir / "main.c", program);
        write_file(dir / "hdr.h", header);
        fs::create_symlink("main.c", dir.path() / "link.o");
        fs::create_hard_link(dir.path() / "main.c", dir.path() / "hard.o");
        std::vector<std::string> args = {"--def", pack_path("ru"), "gcc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = run_launcher(dir, args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "xlatsrc-cc: error: the compiler's output would replace " + std::string(c.source) +
                                     ", which it compiles\n");
        EXPECT_EQ(read_file(dir / "main.c"), program);
        EXPECT_EQ(read_file(dir / "hdr.h"), header);
    }
}

// The system stops ".." at "/": so does the mirror, and diagnostics still
// name the file as the user spelled it.
TEST(launcher_mirror, paths_that_climb_above_the_root_stay_in_the_mirror) {
    temp_dir dir;
    write_file(dir / "victim.c", "цел главная(пусто) { вернуть 0; }\n");
    write_file(dir / "broken.c", "цел главная(пусто) { вернутъ 0; }\n");
    const std::string climbing = "/../../../../../../../.." + fs::canonical(dir.path()).string();
    const auto built = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", climbing + "/victim.c"});
    EXPECT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(read_file(dir / "victim.c"), "цел главная(пусто) { вернуть 0; }\n");
    EXPECT_TRUE(fs::exists(dir.path() / "victim.o"));

    const auto failed = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", climbing + "/broken.c"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find(climbing + "/broken.c:1:22: error: ‘вернутъ’ undeclared"), std::string::npos)
        << failed.output;
    EXPECT_EQ(read_file(dir / "broken.c"), "цел главная(пусто) { вернутъ 0; }\n");

    // A quoted include that climbs as far.
    fs::create_directory(dir.path() / "x");
    write_file(dir / "x/hdr.h", header);
    write_file(dir / "main.c", "#включить \"../../../../../../../.." + fs::canonical(dir.path()).string() +
                                   "/x/hdr.h\"\nцел главная(пусто) { вернуть 0; }\n");
    run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"});
    EXPECT_EQ(read_file(dir / "x/hdr.h"), header);
}

// Where a textual mirror path would climb to, in a shared temporary
// directory, another user has made directories of theirs: the launcher
// writes nothing there.
TEST(launcher_mirror, nothing_is_written_where_a_climbing_path_would_lead) {
    temp_dir dir;
    fs::permissions(dir.path(), static_cast<fs::perms>(01777));
    fs::create_directory(dir.path() / "proj");
    write_file(dir / "proj/main.c", "цел главная(пусто) { вернуть 0; }\n");
    const std::string real = fs::canonical(dir.path()).string();
    // The mirror's root is TMPDIR/xlatsrc-cc-UID/NAME: "abs/../../.." is TMPDIR.
    const fs::path planted = dir.path() / fs::path(real + "/proj").relative_path();
    fs::create_directories(planted);
    if (::geteuid() == 0) {
        for (fs::path part = planted; part != dir.path(); part = part.parent_path())
            ASSERT_EQ(::chown(part.c_str(), other_user, other_user), 0);
    }
    const auto built = launch_in(dir.path() / "proj", dir.path(),
                                 {"--def", pack_path("ru"), "gcc", "-c", "/../../.." + real + "/proj/main.c"});
    EXPECT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(list_directory(planted), "");
}

// A link in the user's tree to a directory of theirs: the mirror has a link
// of its own there, so ".." after it leads where it does for the user, and
// diagnostics keep the user's path and columns.
TEST(launcher_mirror, a_linked_directory_leads_where_it_does_for_the_user) {
    temp_dir dir;
    fs::create_directories(dir.path() / "deep/real");
    fs::create_directory_symlink("deep/real", dir.path() / "vendor");
    write_file(dir / "deep/real/x.h", "#определить ОДИН 1\n");
    write_file(dir / "deep/y.h", "цел ф(пусто) { вернуть 0; }\n");
    write_file(dir / "main.c",
               "#включить \"vendor/x.h\"\n#включить \"vendor/../y.h\"\nцел главная(пусто) { вернуть ОДИН; }\n");
    const auto built = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"});
    EXPECT_EQ(built.status, 0) << built.output;

    write_file(dir / "deep/y.h", "цел ф(пусто) { вернутъ 0; }\n");
    const auto failed = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("\nvendor/../y.h:1:16: error: ‘вернутъ’ undeclared"), std::string::npos)
        << failed.output;
}

// A library's headers are the compiler's, whichever option names their
// directory; the user's are translated, also from a directory that
// --user-dir or XLATSRC_USER_DIRS adds.
TEST(launcher_mirror, only_the_users_headers_are_translated) {
    struct header_case {
        const char* name;
        std::string header;  // lib/lib.h
        std::string include;
        std::vector<std::string> args;  // before the compiler
        std::vector<std::string> compiler_args;
        std::vector<std::pair<std::string, std::string>> environment;
    };
    // "si" is the pack's "if"; the comment's byte is Latin-1.
    const std::string library = "/* caf\xe9 */\nint gemelo(int si);\n";
    const std::string native = "entero gemelo(entero x);\n";
    const header_case cases[] = {
        {"a library through -I", library, "<lib.h>", {}, {"-I", "../lib"}, {}},
        {"a library through -iquote", library, "\"lib.h\"", {}, {"-iquote../lib"}, {}},
        {"a library beside by a relative name", library, "\"../lib/lib.h\"", {}, {}, {}},
        {"the user's through --user-dir", native, "<lib.h>", {"--user-dir", "../lib"}, {"-I../lib"}, {}},
        {"the user's through XLATSRC_USER_DIRS", native, "\"../lib/lib.h\"", {}, {},
         {{"XLATSRC_USER_DIRS", "/nowhere::../lib"}}},
    };
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        fs::create_directory(dir.path() / "proj");
        fs::create_directory(dir.path() / "lib");
        write_file(dir / "lib/lib.h", c.header);
        write_file(dir / "proj/m.c", "#incluir " + c.include +
                                         "\nentero principal(vacío) { retornar gemelo(0); }\n"
                                         "entero gemelo(entero x) { retornar x; }\n");
        std::vector<std::string> args = {"--def", pack_path("es")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"gcc", "-c", "m.c"});
        args.insert(args.end(), c.compiler_args.begin(), c.compiler_args.end());
        const auto built = launch_in(dir.path() / "proj", dir.path(), args, c.environment);
        EXPECT_EQ(built.status, 0) << built.output;
        EXPECT_EQ(read_file(dir / "lib/lib.h"), c.header);
    }
}

// Deeper than any compiler goes: the compiler says so, the launcher lives.
TEST(launcher_mirror, an_include_chain_of_any_depth_is_the_compilers_to_refuse) {
    temp_dir dir;
    constexpr int depth = 40000;
    for (int i = 0; i < depth; ++i)
        write_file(dir / ("h" + std::to_string(i) + ".h"), "#включить \"h" + std::to_string(i + 1) + ".h\"\n");
    write_file(dir / ("h" + std::to_string(depth) + ".h"), "");
    write_file(dir / "main.c", "#включить \"h0.h\"\nцел главная(пусто) { вернуть 0; }\n");
    const auto built = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"});
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.output.find("h198.h:1:19: error: #include nested depth 200 exceeds maximum of 200"),
              std::string::npos)
        << built.output.substr(built.output.size() - std::min<std::size_t>(built.output.size(), 2000));
}

// A full disk, here a limit on the size of files.
TEST(launcher_mirror, a_copy_that_cannot_be_written_is_reported_with_the_reason) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
    const auto built = launch_in(dir.path(), dir.path(), {"--def", pack_path("ru"), "gcc", "-c", "main.c"}, {}, 16);
    EXPECT_EQ(built.status, 1);
    const std::string own = (dir.path() / ("xlatsrc-cc-" + std::to_string(::geteuid()))).string();
    EXPECT_TRUE(built.output.starts_with(
        "main.c: error: Cannot write the translated copy in the launcher's temporary directory " + own + "/"))
        << built.output;
    EXPECT_TRUE(built.output.ends_with(": File too large\n")) << built.output;
    EXPECT_EQ(list_directory(own), "");
}

}  // namespace
}  // namespace xlatsrc::test
