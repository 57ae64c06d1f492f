// The largest files a run is expected to meet, on the built program: each is
// translated completely. (A gigabyte of input, and the memory its run takes,
// is measured by bench/flat_memory.sh instead.)
#include <gtest/gtest.h>

#include <functional>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

std::string times(std::string_view text, std::size_t count) {
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// Built when the test runs: the texts run to tens of megabytes.
struct extreme_case {
    const char* name;
    std::function<std::string()> definitions;
    std::function<std::string()> input;
    std::function<std::string()> output;
};

void PrintTo(const extreme_case& c, std::ostream* os) { *os << c.name; }

std::string small_definitions() { return definition_text("", {{"цел", "int"}, {"ч", "ch"}}); }

// 100,000 word rules; the key of the first comes again last with another
// value, which the first rule shadows.
std::string hundred_thousand_rules() {
    std::vector<std::pair<std::string, std::string>> rules;
    for (int i = 0; i < 99'999; ++i)
        rules.emplace_back("ключ" + std::to_string(i), "key" + std::to_string(i));
    rules.emplace_back("ключ0", "shadowed");
    return definition_text("", rules);
}

constexpr std::size_t mebibyte = 1 << 20;

const extreme_case extreme_cases[] = {
    {"definition_file_of_100000_rules", hundred_thousand_rules,
     [] { return "ключ0 ключ50000(ключ99998); ключ99999"; },
     [] { return "key0 key50000(key99998); ключ99999 "; }},
    {"line_of_10_megabytes", small_definitions,
     [] { return times("цел ч; ", 10 * mebibyte / 12); },  // 12 bytes each
     [] { return times("int ch; ", 10 * mebibyte / 12) + " "; }},
    {"word_of_50_megabytes", small_definitions,
     [] { return times("ч", 25 * mebibyte); },  // 2 bytes each
     [] { return times("ch", 25 * mebibyte) + " "; }},
};

class extreme : public testing::TestWithParam<extreme_case> {};

TEST_P(extreme, is_translated_completely) {
    const extreme_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "defs.def", c.definitions());
    write_file(dir / "in.c", c.input());
    const auto result = run_xlatsrc(dir, {"in.c", "out.c", dir / "defs.def"});
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
    const std::string output = read_file(dir / "out.c");
    const std::string expected = c.output();
    EXPECT_EQ(output.size(), expected.size());
    EXPECT_TRUE(output == expected) << "the output differs from the expected translation";
}

INSTANTIATE_TEST_SUITE_P(cases, extreme, testing::ValuesIn(extreme_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
