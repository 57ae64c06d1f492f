// Input that is no text of the environment's encoding, on the built program:
// the run fails with "Cannot read from input file" and the output of an
// earlier run stays as it was. Code pages that are not built in are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/xlatsrc_run.hpp"
#include "text/encoding.hpp"

namespace xlatsrc::test {
namespace {

namespace fs = std::filesystem;

struct input_case {
    const char* name;
    const char* locale;  // the environment's; its code page decodes the input
    unsigned code_page;
    std::string bytes;
};

void PrintTo(const input_case& c, std::ostream* os) { *os << c.name; }

// Skips a test whose code page is not built in.
#define SKIP_WITHOUT_CODE_PAGE(number)                                                   \
    if (find_code_page(number) == nullptr)                                               \
    GTEST_SKIP() << "code page " << (number) << " is not built in yet"

class input_runs : public testing::Test {
protected:
    input_runs() {
        write_file(dir / "defs.def", definition_text("", {}));
        write_file(dir / "out.c", "output of an earlier run\n");
        fs::last_write_time(dir / "out.c", fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    process_result run(const input_case& c) {
        return run_xlatsrc(dir, {"in.c", "out.c", dir / "defs.def"}, c.locale);
    }

    temp_dir dir;
};

using namespace std::string_literals;

const input_case malformed_cases[] = {
    // UTF-8
    {"utf8_overlong", "C.UTF-8", 65001, "int x; \xC0\xAF y"},
    {"utf8_overlong_three_bytes", "C.UTF-8", 65001, "int x; \xE0\x80\xAF y"},
    {"utf8_encoded_surrogate", "C.UTF-8", 65001, "int x; \xED\xA0\x80 y"},
    {"utf8_stray_continuation", "C.UTF-8", 65001, "int x; \x80 y"},
    {"utf8_truncated_at_end", "C.UTF-8", 65001, "int x; \xE2\x82"},
    // Double-byte code pages: a lead byte at the end, a lead byte then a zero
    // byte, a lead byte with a byte that trails nothing.
    {"cp932_lead_at_end", "C.CP932", 932, "int x; \x82"},
    {"cp932_lead_then_zero", "C.CP932", 932, "int x; \x82\0 y"s},
    {"cp932_invalid_pair", "C.CP932", 932, "int x; \x82\x7F y"},
    {"cp936_lead_at_end", "C.CP936", 936, "int x; \xB0"},
    {"cp936_lead_then_zero", "C.CP936", 936, "int x; \xB0\0 y"s},
    {"cp936_invalid_pair", "C.CP936", 936, "int x; \xB0\x7F y"},
    {"cp949_lead_at_end", "C.CP949", 949, "int x; \xB0"},
    {"cp949_lead_then_zero", "C.CP949", 949, "int x; \xB0\0 y"s},
    {"cp949_invalid_pair", "C.CP949", 949, "int x; \xB0\x7F y"},
    {"cp950_lead_at_end", "C.CP950", 950, "int x; \xA4"},
    {"cp950_lead_then_zero", "C.CP950", 950, "int x; \xA4\0 y"s},
    {"cp950_invalid_pair", "C.CP950", 950, "int x; \xA4\x7F y"},
};

class malformed_input : public input_runs, public testing::WithParamInterface<input_case> {};

TEST_P(malformed_input, fails_and_keeps_the_old_output) {
    const input_case& c = GetParam();
    SKIP_WITHOUT_CODE_PAGE(c.code_page);
    write_file(dir / "in.c", c.bytes);
    const std::string before = list_directory(dir.path());
    const auto result = run(c);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nCannot read from input file\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(dir / "out.c"), "output of an earlier run\n");
    EXPECT_EQ(list_directory(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(cases, malformed_input, testing::ValuesIn(malformed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string every_byte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// In a single-byte code page every byte is a character, and so is every
// byte in the minimal locale.
const input_case single_byte_cases[] = {
    {"c_locale", "C", 0, every_byte()},
    {"cp1251", "C.CP1251", 1251, every_byte()},
    {"cp1252", "C.CP1252", 1252, every_byte()},
};

class single_byte_input : public input_runs, public testing::WithParamInterface<input_case> {};

TEST_P(single_byte_input, is_never_malformed) {
    const input_case& c = GetParam();
    SKIP_WITHOUT_CODE_PAGE(c.code_page);
#ifdef _WIN32
    if (c.code_page == 0) GTEST_SKIP() << "a Windows program's locale is always a code page, never \"C\"";
#endif
    write_file(dir / "in.c", c.bytes);
    const auto result = run(c);
    EXPECT_EQ(result.output, banner + "Processing: in.c\nGenerated: out.c\n");
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(cases, single_byte_input, testing::ValuesIn(single_byte_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
