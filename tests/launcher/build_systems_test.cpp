// xlatsrc-cc under the build tools: a CMake project built by Ninja or make
// with the launcher rebuilds exactly what depends on a touched native header or the
// definition file, and nothing when nothing changed; a Makefile with
// CC="xlatsrc-cc gcc" builds; a chain through ccache compiles; GCC's Russian
// messages keep their prose and get the user's words.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

const char* const header = "цел удвоить(цел число);\n";
const char* const util_c = "#включить \"помощь.h\"\ncел удвоить(цел число) { вернуть число * 2; }\n";
const char* const util_fixed = "#включить \"помощь.h\"\nцел удвоить(цел число) { вернуть число * 2; }\n";
const char* const main_c =
    "#включить <stdio.h>\n#включить \"помощь.h\"\nцел главная(пусто) { печатьф(\"%d\\n\", удвоить(21)); вернуть 0; }\n";
const char* const other_c = "цел другая(пусто) { вернуть 1; }\n";

// Makes `path` newer than anything built before it.
void touch(const std::filesystem::path& path) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

template <class Directory>
process_result shell(const Directory& dir, const std::string& command) {
    process_options options;
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"TMPDIR", dir.path().string()}};
    options.working_directory = dir.path().string();
    return run_process({"/bin/sh", "-c", command + " 2>&1"}, options);
}

TEST(launcher_build, cmake_rebuilds_what_depends_on_a_change) {
    for (const std::string generator : {"Ninja", "Unix Makefiles"}) {
        SCOPED_TRACE(generator);
        temp_dir top;
        // CMake names sources by absolute paths, here with a space in them.
        std::filesystem::create_directories(top.path() / "my project");
        struct {
            std::filesystem::path path_;
            const std::filesystem::path& path() const { return path_; }
            std::string operator/(std::string_view name) const { return (path_ / name).string(); }
        } dir{top.path() / "my project"};
        const std::string def = dir / "ru.def";
        std::filesystem::copy_file(pack_path("ru"), def);
        write_file(dir / "помощь.h", header);
        write_file(dir / "util.c", util_c);
        write_file(dir / "main.c", main_c);
        write_file(dir / "other.c", other_c);
        write_file(dir / "CMakeLists.txt",
                   "cmake_minimum_required(VERSION 3.20)\nproject(native C)\n"
                   "add_executable(app main.c util.c other.c)\n");
        const std::string launcher = std::string(XLATSRC_CC_BINARY) + ";--def;" + def;
        const auto configure = shell(dir, "cmake -G \"" + generator + "\" -S . -B build -DCMAKE_C_COMPILER=gcc "
                                          "\"-DCMAKE_C_COMPILER_LAUNCHER=" + launcher + "\"");
        ASSERT_EQ(configure.status, 0) << configure.output;
        const auto broken = shell(dir, "cmake --build build");
        EXPECT_NE(broken.status, 0);
        EXPECT_NE(broken.output.find(dir / "util.c" + ":2:1: error: unknown type name ‘cел’"), std::string::npos)
            << broken.output;
        write_file(dir / "util.c", util_fixed);
        const auto first = shell(dir, "cmake --build build -v");
        ASSERT_EQ(first.status, 0) << first.output;
        EXPECT_EQ(run_process({dir / "build/app"}).output, "42\n");

        EXPECT_EQ(count(shell(dir, "cmake --build build -v").output, "xlatsrc-cc"), 0u) << "a rebuild of nothing";
        touch(dir.path() / "помощь.h");
        const auto after_header = shell(dir, "cmake --build build -v").output;
        EXPECT_EQ(count(after_header, "xlatsrc-cc"), 2u) << after_header;
        EXPECT_EQ(count(after_header, "other.c.o -c"), 0u) << after_header;
        touch(def);
        EXPECT_EQ(count(shell(dir, "cmake --build build -v").output, "xlatsrc-cc"), 3u);
        EXPECT_EQ(count(shell(dir, "cmake --build build -v").output, "xlatsrc-cc"), 0u);
        // The dependencies the build tool keeps name the user's files, never the mirror.
        const std::string dependencies =
            generator == "Ninja" ? shell(dir, "ninja -C build -t deps CMakeFiles/app.dir/main.c.o").output
                                 : read_file(dir.path() / "build/CMakeFiles/app.dir/compiler_depend.make");
        std::string header_path = dir / "помощь.h";
        if (generator != "Ninja") header_path.replace(header_path.find(' '), 1, "\\ ");  // make's escape
        EXPECT_NE(dependencies.find(header_path), std::string::npos) << dependencies;
        EXPECT_EQ(dependencies.find("/xlatsrc-cc"), std::string::npos) << dependencies;
    }
}

TEST(launcher_build, make_with_the_launcher_as_cc) {
    temp_dir dir;
    const std::string def = dir / "ru.def";
    std::filesystem::copy_file(pack_path("ru"), def);
    write_file(dir / "помощь.h", header);
    write_file(dir / "util.c", util_c);
    write_file(dir / "main.c", main_c);
    write_file(dir / "other.c", other_c);
    // GCC's dependency files, -MMD's with -MP's empty rules, included by make.
    write_file(dir / "Makefile",
               "CFLAGS = -MMD -MP\napp: main.o util.o other.o\n\t$(CC) -o $@ $^\n-include main.d util.d other.d\n");
    const std::string make = std::string("make CC=\"") + XLATSRC_CC_BINARY + " --def " + def + " gcc\"";
    // A Latin letter in a native word is a mistake the compiler reports in the user's file.
    const auto broken = shell(dir, make);
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.output.find("util.c:2:1: error: unknown type name ‘cел’"), std::string::npos) << broken.output;
    write_file(dir / "util.c", util_fixed);
    const auto built = shell(dir, make);
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(run_process({dir / "app"}).output, "42\n");

    EXPECT_EQ(count(shell(dir, make).output, " -c "), 0u);
    touch(dir.path() / "помощь.h");
    const auto after_header = shell(dir, make).output;
    EXPECT_EQ(count(after_header, " -c "), 2u) << after_header;
    EXPECT_EQ(count(after_header, "-o other.o"), 0u) << after_header;
    touch(def);
    EXPECT_EQ(count(shell(dir, make).output, " -c "), 3u);
    // A header that is gone is no error, thanks to -MP's rules.
    write_file(dir / "main.c", "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"1\\n\"); вернуть 0; }\n");
    write_file(dir / "util.c", "цел удвоить(цел число) { вернуть число * 2; }\n");
    std::filesystem::remove(dir.path() / "помощь.h");
    const auto without_header = shell(dir, make);
    EXPECT_EQ(without_header.status, 0) << without_header.output;
    const std::string dependencies = read_file(dir.path() / "other.d");
    EXPECT_NE(dependencies.find(def), std::string::npos) << dependencies;
    EXPECT_EQ(dependencies.find("/xlatsrc-cc"), std::string::npos) << dependencies;
}

TEST(launcher_build, a_chain_of_launchers_through_ccache) {
    temp_dir dir;
    if (shell(dir, "command -v ccache").status != 0) GTEST_SKIP() << "ccache is not installed";
    write_file(dir / "main.c", "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"1\\n\"); вернутъ 0; }\n");
    const std::string command = std::string(XLATSRC_CC_BINARY) + " --def " + pack_path("ru") +
                                " ccache gcc -c main.c";
    const std::string cache = "CCACHE_DIR=" + (dir / "cache") + " ";
    const auto run = shell(dir, cache + command);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("main.c:2:38: error: ‘вернутъ’ undeclared"), std::string::npos) << run.output;
    // The same compile again is a hit: the mirror has the same paths each time.
    write_file(dir / "main.c", "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"1\\n\"); вернуть 0; }\n");
    for (int round = 0; round < 2; ++round) ASSERT_EQ(shell(dir, cache + command).status, 0);
    const auto stats = shell(dir, cache + "ccache --print-stats").output;
    EXPECT_NE(stats.find("direct_cache_hit\t1\n"), std::string::npos) << stats;
}

TEST(launcher_build, russian_compiler_messages_keep_their_prose) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { вернутъ 0; }\n");
    if (shell(dir, "test -f /usr/share/locale/ru/LC_MESSAGES/gcc-12.mo").status != 0)
        GTEST_SKIP() << "gcc-12-locales is not installed";
    const auto run = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"}, "C.UTF-8",
                                  {{"LANGUAGE", "ru"}});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("main.c:1:22: ошибка: «вернутъ» не описан"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("В функции «главная»"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

TEST(launcher_failures, are_reported_clearly_and_fail) {
    temp_dir dir;
    // A byte that is no UTF-8: reported at its place, and the compiler is not run.
    write_file(dir / "main.c", "цел главная(пусто) {\n\tцел \xFF = 0;\n}\n");
    const auto unreadable = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_TRUE(unreadable.output.starts_with("main.c:2:13: error: byte offset 44: the byte FF is no character "
                                              "of UTF-8 (the locale LC_ALL=C.UTF-8); the file may be saved in a "
                                              "code page"))
        << unreadable.output;
    // A file cut short inside a character, read in a locale named on the command line.
    write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n\xD0");
    const auto cut = run_launcher(dir, {"--def", pack_path("ru"), "--locale", "C.UTF-8", "gcc", "-c", "main.c"});
    EXPECT_TRUE(cut.output.starts_with("main.c:2:1: error: byte offset 56: the file ends inside a character "
                                       "(byte D0) of UTF-8 (--locale C.UTF-8)"))
        << cut.output;
    // A byte-order mark says the encoding whatever the locale, as for xlatsrc;
    // columns count from after it, as GCC and editors count them.
    write_file(dir / "main.c", "\xEF\xBB\xBFцел главная(пусто) { вернутъ 0; }\n");
    const auto marked = run_launcher(dir, {"--def", pack_path("ru"), "clang-14", "-c", "main.c"}, "C");
    EXPECT_NE(marked.output.find("main.c:1:37: error: use of undeclared identifier 'вернутъ'\n"
                                      "цел главная(пусто) { вернутъ 0; }\n"), std::string::npos)
        << marked.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "main.o"));

    write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
    const auto no_compiler = run_launcher(dir, {"--def", pack_path("ru"), "no-such-compiler", "-c", "main.c"});
    EXPECT_EQ(no_compiler.status, 127);
    EXPECT_NE(no_compiler.output.find("xlatsrc-cc: error: cannot run no-such-compiler"), std::string::npos)
        << no_compiler.output;

    const auto no_definition = run_launcher(dir, {"--def", dir / "missing.def", "gcc", "-c", "main.c"});
    EXPECT_EQ(no_definition.status, 1);
    EXPECT_NE(no_definition.output.find("xlatsrc-cc: error: Cannot open definition file"), std::string::npos)
        << no_definition.output;

    // A definition file that cannot be read is reported at its line.
    write_file(dir / "bad.def", "xlatsrc definitions\n\nцел\n");
    const auto bad_definition = run_launcher(dir, {"--def", dir / "bad.def", "gcc", "-c", "main.c"});
    EXPECT_EQ(bad_definition.status, 1);
    EXPECT_TRUE(bad_definition.output.starts_with(dir / "bad.def" +
                                                  ":4:1: error: Invalid definition file: the key \"цел\" on line 3"))
        << bad_definition.output;

    const auto no_command = run_launcher(dir, {"--def", pack_path("ru")});
    EXPECT_EQ(no_command.status, 1);
    EXPECT_TRUE(no_command.output.starts_with("Usage: xlatsrc-cc")) << no_command.output;
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

TEST(launcher_forms, of_the_command_line) {
    temp_dir dir;
    const char* const program = "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"7\\n\"); вернуть 0; }\n";
    write_file(dir / "prog.txt", program);
    write_file(dir / "main.c", program);
    // A file of any name under -x c, the definition from XLATSRC_DEF.
    const auto any_name =
        run_launcher(dir, {"gcc", "-x", "c", "-o", "app", "prog.txt"}, "C.UTF-8", {{"XLATSRC_DEF", pack_path("ru")}});
    ASSERT_EQ(any_name.status, 0) << any_name.output;
    EXPECT_EQ(run_process({dir / "app"}).output, "7\n");
    // --keep leaves the translation where it is asked to, under the same relative path.
    const auto kept = run_launcher(dir, {"--def", pack_path("ru"), "--keep", "kept", "gcc", "-c", "main.c"});
    ASSERT_EQ(kept.status, 0) << kept.output;
    const std::string translated = read_file(dir.path() / "kept/abs" / std::filesystem::canonical(dir.path()).relative_path() / "main.c");
    EXPECT_TRUE(translated.starts_with("#include <stdio.h>\nint main(void)")) << translated;
    // A link step has no source: it runs as it stands, without a definition.
    const auto linked = run_launcher(dir, {"--def", dir / "missing.def", "gcc", "-o", "linked", "main.o"});
    ASSERT_EQ(linked.status, 0) << linked.output;
    EXPECT_EQ(run_process({dir / "linked"}).output, "7\n");
    // A header forced in with -include is translated too.
    write_file(dir / "настройки.h", "#определить СЕМЬ 7\n");
    write_file(dir / "forced.c", "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"%d\\n\", СЕМЬ); вернуть 0; }\n");
    const auto forced =
        run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-include", "настройки.h", "-o", "forced", "forced.c"});
    ASSERT_EQ(forced.status, 0) << forced.output;
    EXPECT_EQ(run_process({dir / "forced"}).output, "7\n");
    // The compiler's own failure status comes back.
    const auto failing = run_launcher(dir, {"--def", pack_path("ru"), "sh", "-c", "exit 3", "main.c"});
    EXPECT_EQ(failing.status, 3);
}

}  // namespace
}  // namespace xlatsrc::test
