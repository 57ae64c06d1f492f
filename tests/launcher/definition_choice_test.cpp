// Which definition file a compile uses: the one named (as a path, then an
// installed pack), the pack that the source's name asks for, or the default;
// a failed compile names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

// An installation of the launcher with the Russian pack as its default and
// the German one beside it, as a package lays them out; `work` is the
// user's directory.
struct installation {
    temp_dir dir;
    std::string launcher = (dir.path() / "bin" / "xlatsrc-cc").string();
    fs::path work = dir.path() / "work";

    installation() {
        fs::create_directories(dir.path() / "bin");
        fs::create_directories(dir.path() / "share" / "xlatsrc");
        fs::create_directories(work);
        fs::copy_file(XLATSRC_CC_BINARY, launcher);
        fs::copy_file(pack_path("ru"), dir.path() / "share" / "xlatsrc" / "default.def");
        fs::copy_file(pack_path("de"), dir.path() / "share" / "xlatsrc" / "de.def");
    }

    process_result compile(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", launcher};
        argv.insert(argv.end(), args.begin(), args.end());
        process_options options;
        options.environment = {{"LC_ALL", "C.UTF-8"}, {"TMPDIR", dir.path().string()}};
        options.working_directory = work.string();
        return run_process(argv, options);
    }
};

constexpr const char* german = "ganzzahl hauptprogramm(leer) { zurückgeben 0; }\n";

TEST(definition_choice, a_source_named_name_lang_c_uses_that_pack) {
    installation at;
    write_file(at.work / "hallo.de.c", german);
    const auto run = at.compile({"gcc", "-c", "hallo.de.c", "-o", "hallo.o"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(at.work / "hallo.o"));
}

TEST(definition_choice, a_failed_compile_names_the_definition_file) {
    installation at;
    write_file(at.work / "hallo.c", german);  // read with the default, Russian
    const auto run = at.compile({"gcc", "-c", "hallo.c"});
    EXPECT_NE(run.status, 0);
    const std::string installed = (at.dir.path() / "share" / "xlatsrc" / "default.def").string();
    EXPECT_NE(run.output.find("xlatsrc-cc: note: the sources were read with " + installed + " (the default;"),
              std::string::npos)
        << run.output;
}

// An edited pack in the current directory is the one meant by its name.
TEST(definition_choice, a_named_file_is_a_path_before_an_installed_pack) {
    installation at;
    write_file(at.work / "hallo.c", "zahl hauptprogramm(leer) { zurückgeben 0; }\n");
    std::string pack = read_file(pack_path("de"));
    pack += "zahl\nint\n";
    write_file(at.work / "de.def", pack);
    auto run = at.compile({"--def", "de.def", "gcc", "-c", "hallo.c"});
    EXPECT_EQ(run.status, 0) << run.output;
    fs::remove(at.work / "de.def");
    run = at.compile({"--def", "de.def", "gcc", "-c", "hallo.c"});  // the installed one lacks the word
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("(named by --def)"), std::string::npos) << run.output;
}

TEST(definition_choice, refuses_what_it_cannot_choose) {
    installation at;
    write_file(at.work / "a.de.c", german);
    write_file(at.work / "b.ru.c", "цел б(пусто) { вернуть 0; }\n");
    auto run = at.compile({"gcc", "-c", "a.de.c", "b.ru.c"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("a.de.c asks for the pack de.def and b.ru.c for ru.def"), std::string::npos)
        << run.output;
    run = at.compile({"--def", "fr.def", "gcc", "-c", "a.de.c"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Cannot open definition file fr.def (looked for fr.def, "), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace xlatsrc::test
