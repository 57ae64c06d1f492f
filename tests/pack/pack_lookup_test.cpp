// The packs that xlatsrc-pack's operands name: a path as given, else the
// installed pack of that name, from any directory; a pack that is nowhere
// is reported with the places looked in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/xlatsrc_run.hpp"
#include "pack/pack_tool.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

TEST(pack_lookup, finds_installed_packs_by_name_from_any_directory) {
    temp_dir dir;
    fs::create_directories(dir.path() / "bin");
    fs::create_directories(dir.path() / "share" / "xlatsrc");
    fs::create_directories(dir.path() / "work");
    const fs::path tool = dir.path() / "bin" / "xlatsrc-pack";
    fs::copy_file(pack_program(), tool);
    for (const char* name : {"de.def", "fr.def"})
        fs::copy_file(source_dir() / "definitions" / name, dir.path() / "share" / "xlatsrc" / name);
    process_options options;
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    options.working_directory = (dir.path() / "work").string();

    const auto converted = run_process({tool.string(), "convert", "de.def", "fr.def", "-o", "fr-de.def"}, options);
    EXPECT_EQ(converted.status, 0) << converted.output;
    EXPECT_TRUE(fs::exists(dir.path() / "work" / "fr-de.def"));

    // A file of that name in the current directory is the one meant.
    write_file(dir.path() / "work" / "de.def", "\xEF\xBB\xBFT\n\nцел\n\n");
    const auto edited = run_process({tool.string(), "check", "de.def"}, options);
    EXPECT_NE(edited.status, 0);
    EXPECT_NE(edited.output.find("de.def:4: error: the key \"цел\" on line 3"), std::string::npos) << edited.output;

    const auto missing = run_process({tool.string(), "check", "xx.def"}, options);
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("xx.def: error: cannot read the file: No such file or directory (looked for xx.def, " +
                                  (dir.path() / "bin" / "xx.def").string()),
              std::string::npos)
        << missing.output;
}

}  // namespace
}  // namespace xlatsrc::test
