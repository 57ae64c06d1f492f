// What a staged install says of a definition name it cannot find: every
// place it tried, in order, and the definition files it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

// Installed by the install.stage test, which CTest runs first.
const fs::path prefix = XLATSRC_STAGED_PREFIX;

// "ar.def, default.def, ..." of the data directory, however many packs it holds.
std::string installed_packs() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(prefix / "share/xlatsrc"))
        if (entry.path().extension() == ".def") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

TEST(installed_diagnostics, a_misspelt_pack_name_lists_the_places_tried_and_the_packs) {
    ASSERT_TRUE(fs::exists(prefix / "bin/xlatsrc")) << "no staged install; run the tests through ctest";
    temp_dir dir;
    write_file(dir / "in.c", "x");
    const std::string program = (prefix / "bin/xlatsrc").string();
    const auto result = run_process({program, "in.c", "out.c", "rus.def"},
                                    {{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot open definition file\n");
    const std::string bin = (prefix / "bin").string();
    EXPECT_EQ(result.errors, "xlatsrc: rus.def: error: no definition file of this name; tried " + bin +
                                 "/rus.def (No such file or directory), " + bin +
                                 "/../share/xlatsrc/rus.def (No such file or directory), rus.def (No "
                                 "such file or directory); the installed definition files are " +
                                 installed_packs() + "\n");
    EXPECT_NE(installed_packs().find("ru.def"), std::string::npos);
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace xlatsrc::test
