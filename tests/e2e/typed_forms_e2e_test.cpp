// Keywords as keyboards type them, through the shipped packs: each typed form
// and each other spelling of a key (key_spellings.hpp) translates as the key
// does, and a number in a script's own digits
// is written with 0-9, outside comments and literals only, its digit
// separators kept.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

struct typed_case {
    const char* pack;    // in definitions/
    const char* typed;   // the source line, in UTF-8
    const char* output;  // its translation, with the supplied space
};

const typed_case typed_cases[] = {
    // Vietnamese: tone marks typed as combining marks, in any order NFC puts right.
    {"vi.def", "ma\xCC\xA3\xCC\x86" "c\xC4\x90i\xCC\xA3nh:", "default: "},
    {"vi.def", "ma\xCC\x86\xCC\xA3" "c\xC4\x90i\xCC\xA3nh:", "default: "},
    {"vi.def", "tra\xCC\x89V\xC3\xAA\xCC\x80 0;", "return 0; "},
    {"vi.def", "m\xE1\xBA\xB7" "c\xC4\x90\xE1\xBB\x8Bnh:", "default: "},  // as written
    // Bengali: য় typed as U+09DF, which NFC writes as য and nukta.
    {"bn.def", "\xE0\xA6\x85\xE0\xA6\xA8\xE0\xA7\x8D\xE0\xA6\xAF\xE0\xA6\xA5\xE0\xA6\xBE\xE0\xA7\x9F {", "else { "},
    // Persian: the half-space inside a word, and native digits in a key and in numbers.
    {"fa.def", "\xD9\xBE\xDB\x8C\xD8\xB4\xE2\x80\x8C\xD9\x81\xD8\xB1\xD8\xB6:", "default: "},
    {"fa.def", "\xDA\xA9\xD8\xA7\xD8\xB1\xD8\xA7\xDA\xA9\xD8\xAA\xD8\xB1\xDB\xB8 x = \xDB\xB1\xDB\xB0;",
     "char8_t x = 10; "},
    {"fa.def", "\"\xDB\xB1\xDB\xB0\" /* \xDB\xB1\xDB\xB0 */", "\"\xDB\xB1\xDB\xB0\" /* \xDB\xB1\xDB\xB0 */ "},
    // A digit separator beside digits of another script, as 0-9 take it; a
    // character literal still opens where no digit stands before.
    {"fa.def", "\xDB\xB1'\xDB\xB0\xDB\xB0\xDB\xB0 + 1'\xDB\xB0 + \xDB\xB1'0 + '\xDB\xB1'",
     "1'000 + 1'0 + 1'0 + '\xDB\xB1' "},
    {"bn.def", "\xE0\xA7\xA7'\xE0\xA7\xA6\xE0\xA7\xA6;", "1'00; "},
    // Persian typed on an Arabic layout: yeh and kaf as the Arabic letters, and the reverse.
    {"fa.def", "\xD8\xB5\xD8\xAD\xD9\x8A\xD8\xAD \xD8\xA7\xD8\xB5\xD9\x84\xD9\x8A() { \xD8\xA8\xD8\xB1\xDA\xAF\xD8\xB1\xD8\xAF\xD8\xA7\xD9\x86 \xD9\x83; }", "int main() { return \xD9\x83; } "},
    {"ar.def", "\xD8\xB5\xD8\xAD\xDB\x8C\xD8\xAD \xD8\xB1\xD8\xA6\xDB\x8C\xD8\xB3\xDB\x8C() { \xD8\xA3\xD8\xB1\xD8\xAC\xD8\xB9 0; }", "int main() { return 0; } "},
    // Keys typed without the marks that the pack's character rules drop, or without
    // those of the capitals only; a key of the pack as written wins.
    {"cs.def", "vrat 0; pokracuj;", "return 0; continue; "},
    {"fr.def", "allerA x; SUCCES; allouerAZ\xC3\xA9ro; allouerAZero;", "goto x; EXIT_SUCCESS; calloc; calloc; "},
    {"tr.def", "tamsayi f() { dondur 0; }", "int f() { return 0; } "},
    {"pl.def", "dla (;;) zwroc 0;", "for (;;) return 0; "},
    {"vi.def", "neu (x) traVe 0;", "if (x) return 0; "},
    // An unmarked spelling that names of the standard headers have as a part
    // stays itself: va_list, tv_sec.
    {"vi.def", "va_list a;", "va_list a; "},
    {"tr.def", "t.tv_sec;", "t.tv_sec; "},
    // A word that matches in neither form keeps its spelling, its digits too.
    {"fa.def", "\xD8\xB3\xDB\xB1 \xD8\xB3\xE2\x80\x8C\xD8\xB3", "\xD8\xB3\xDB\xB1 \xD8\xB3\xE2\x80\x8C\xD8\xB3 "},
};

TEST(typed_forms_e2e, typed_forms_translate_as_their_keys) {
    const auto packs = source_dir() / "definitions";
    for (const typed_case& c : typed_cases) {
        temp_dir dir;
        write_file(dir / "in.c", c.typed);
        const auto run = run_xlatsrc(dir, {"in.c", "out.c", (packs / c.pack).string()});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(read_file(dir / "out.c"), c.output) << c.pack << ": " << c.typed;
    }
}

}  // namespace
}  // namespace xlatsrc::test
