// An input that is no text of the encoding it is read in: xlatsrc and
// xlatsrc-cc say the same of the same byte, at the same line.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"
#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

using namespace std::string_literals;

// One input and the message that both programs must give for it. `source` goes into in.c byte for
// byte, and `text` is compared to the end of the line, so a change of wording fails the row.
struct unreadable_case {
    const char* name;
    const char* locale;
    std::string source;
    std::string place;  // "LINE:COLUMN" as xlatsrc gives it
    std::string text;   // after "error: "
};

void PrintTo(const unreadable_case& c, std::ostream* os) { *os << c.name; }

// Stands above the table because rows copy it while the table is built, and globals of one source
// file are initialized in the order they are written.
const std::string code_page_hint =
    "; the file may be saved in a code page: name it, for example LC_ALL=ru_RU.CP1251, or convert the file to UTF-8";

// Offsets count bytes from 0, columns count characters from 1. In double_byte_invalid_pair, "int "
// takes four bytes, the good pair 82 A0 two and " x; " four, so the bad pair is at offset 10; the
// good pair is one character, so its column is 4 + 1 + 4 + 1 = 10. The three bytes of the UTF-8
// mark are left out of the offset (4 in after_utf8_mark), the two of the UTF-16 mark are counted
// (6 in utf16_lone_surrogate).
const unreadable_case unreadable_cases[] = {
    {"utf8_invalid_byte", "C.UTF-8", "int x;\nint \xFF y;\n", "2:5",
     "byte offset 11: the byte FF is no character of UTF-8 (the locale LC_ALL=C.UTF-8)" + code_page_hint},
    {"utf8_cut_short_at_end", "C.UTF-8", "int x;\r\n\xE2\x82", "2:1",
     "byte offset 8: the file ends inside a character (bytes E2 82) of UTF-8 (the locale LC_ALL=C.UTF-8)" +
         code_page_hint},
    {"code_page_invalid_byte", "el_GR.CP1253", "int x;\n\t\xD2;\n", "2:2",
     "byte offset 8: the byte D2 is no character of windows-1253 (the locale LC_ALL=el_GR.CP1253)"},
    {"code_page_reading_utf8", "el_GR.CP1253", "int \xD2\x80;\n", "1:5",
     "byte offset 4: the byte D2 is no character of windows-1253 (the locale LC_ALL=el_GR.CP1253); the file is "
     "valid UTF-8: run with LC_ALL=C.UTF-8"},
    {"double_byte_invalid_pair", "C.CP932", "int \x82\xA0 x; \x82\x7F y", "1:10",
     "byte offset 10: the bytes 82 7F are no character of shift_jis (the locale LC_ALL=C.CP932)"},
    {"double_byte_lead_at_end", "C.CP932", "int x;\n\x82", "2:1",
     "byte offset 7: the file ends inside a character (byte 82) of shift_jis (the locale LC_ALL=C.CP932)"},
    {"after_utf8_mark", "C", "\xEF\xBB\xBFint \xC3;\n", "1:5",
     "byte offset 4: the byte C3 is no character of UTF-8 (the file's byte-order mark)"},
    {"utf16_lone_surrogate", "C.UTF-8", "\xFF\xFEi\0\n\0\x00\xD8x\0"s, "2:1",
     "byte offset 6: a UTF-16 unit without its pair (a lone surrogate) or an odd last byte, in UTF-16LE (the "
     "file's byte-order mark)"},
};

// The line of `output` that begins with `prefix`, without it and its end.
std::string line_after(const std::string& output, const std::string& prefix) {
    const auto at = output.find(prefix);
    // The text returned here equals no expected message, so the comparison fails and prints the
    // whole output.
    if (at == std::string::npos) return "(none in: " + output + ")";
    const auto from = at + prefix.size();
    // Without a final newline find gives npos, and substr then stops at the end of the output.
    return output.substr(from, output.find('\n', from) - from);
}

class unreadable_input : public ::testing::TestWithParam<unreadable_case> {};

TEST_P(unreadable_input, is_told_alike_by_both_programs) {
    const unreadable_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "in.c", c.source);
    write_file(dir / "d.def", definition_text("", {{"x", "y"}}));
    const auto translated = run_xlatsrc(dir, {"in.c", "out.c", dir / "d.def"}, c.locale);
    EXPECT_EQ(translated.status, 1);
    EXPECT_EQ(line_after(translated.errors, "xlatsrc: in.c:"), c.place + ": error: " + c.text);

    const auto compiled = run_launcher(dir, {"--def", dir / "d.def", "gcc", "-c", "in.c"}, c.locale);
    EXPECT_EQ(compiled.status, 1);
    // The launcher is held to the line number and the words, not to the column: "2:5" is cut to
    // "2", and the comparison starts after the nine characters of ": error: ".
    const std::string line = c.place.substr(0, c.place.find(':'));
    const std::string reported = line_after(compiled.output, "in.c:" + line + ":");
    EXPECT_EQ(reported.substr(reported.find(": error: ") + 9), c.text) << compiled.output;
}

INSTANTIATE_TEST_SUITE_P(cases, unreadable_input, ::testing::ValuesIn(unreadable_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
