// The reverse packs: an English program turned native with a pack's reverse
// and back with the pack is the program again, one space longer per run.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"
#include "packs/packs.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

struct english_program {
    const char* file;  // in tests/fixtures/english
    const char* compiler_flags;
    bool cxx;
};

const english_program english_programs[] = {
    {"catalogue.c", "-std=c17", false},
    {"shapes.cpp", "-std=c++20", true},
};

void PrintTo(const english_program& program, std::ostream* out) { *out << program.file; }

fs::path english_path(const english_program& program) {
    return source_dir() / "tests" / "fixtures" / "english" / program.file;
}

// A pack, its reverse, and one English program.
using round_trip_case = std::tuple<std::string, english_program>;

class round_trip : public testing::TestWithParam<round_trip_case> {};

TEST_P(round_trip, through_the_reverse_pack_and_back_gives_the_original) {
    const auto& [pack, program] = GetParam();
    const std::string english = read_file(english_path(program));
    temp_dir dir;
    write_file(dir / "english.c", english);

    ASSERT_EQ(run_xlatsrc(dir, {"english.c", "native.c", reverse_pack_path(pack).string()}).status, 0);
    const std::string native = read_file(dir / "native.c");
    EXPECT_NE(native, english + " ") << "the reverse pack changed nothing";

    ASSERT_EQ(run_xlatsrc(dir, {"native.c", "back.c", pack_path(pack).string()}).status, 0);
    EXPECT_EQ(read_file(dir / "back.c"), english + "  ");

    // English words that the pack has no key for pass it unchanged.
    ASSERT_EQ(run_xlatsrc(dir, {"english.c", "same.c", pack_path(pack).string()}).status, 0);
    EXPECT_EQ(read_file(dir / "same.c"), english + " ");
}

INSTANTIATE_TEST_SUITE_P(packs, round_trip,
                         testing::Combine(testing::ValuesIn(pack_names()),
                                          testing::ValuesIn(english_programs)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" +
                                    test_name(std::get<1>(info.param).file);
                         });

// The English programs are real ones that the compilers accept.
TEST(english_programs, compile) {
    for (const english_program& program : english_programs) {
        temp_dir dir;
        const auto result =
            run_process({program.cxx ? cxx_compiler() : c_compiler(), program.compiler_flags, "-Wall",
                         "-Wextra", "-Werror", "-o", dir / "program", english_path(program).string()});
        EXPECT_EQ(result.status, 0) << program.file;
    }
}

}  // namespace
}  // namespace xlatsrc::test
