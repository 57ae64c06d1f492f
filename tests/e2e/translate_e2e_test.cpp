#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

TEST(translate_e2e, translates_a_small_file) {
    temp_dir dir;
    write_file(dir / "defs.def", definition_text("", {{"цел", "int"}, {"ч", "ch"}}));
    write_file(dir / "in.c", "цел ч; /* цел */");
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "defs.def"});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(dir / "out.c"), "int ch; /* цел */ ");
}

}  // namespace
}  // namespace xlatsrc::test
