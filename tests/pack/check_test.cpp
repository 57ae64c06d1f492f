// xlatsrc-pack check: a table of broken definition files, each with the
// exact diagnostics it must give; and the program's status and output.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "e2e/xlatsrc_run.hpp"
#include "pack/check.hpp"
#include "pack/pack_file.hpp"
#include "pack/pack_tool.hpp"

namespace xlatsrc::test {
namespace {

struct check_case {
    const char* name;
    std::string rules;  // after line 1 "T" and an empty line 2, unless `header` is set
    std::vector<std::string> expected;  // the diagnostics, each as printed for "p.def"
    const char* header = "T\n\n";
};

void PrintTo(const check_case& c, std::ostream* out) { *out << c.name; }

// Line 3 is the first rule's key.
const check_case check_cases[] = {
    {"clean", "цел\nint\n", {}},
    {"trailing_blank", "вернуть \nreturn\n",
     {"p.def:3: error: the key 'вернуть ' is not one word: the scanner ends the word 'вернуть' at a space "
      "(U+0020), so this rule never applies"}},
    {"underscore", "стат_утв\nstatic_assert\n",
     {"p.def:3: error: the key 'стат_утв' is not one word: the scanner ends the word 'стат' at '_' (U+005F), "
      "so this rule never applies"}},
    {"two_words", "иначе если\nelif\n",
     {"p.def:3: error: the key 'иначе если' is not one word: the scanner ends the word 'иначе' at a space "
      "(U+0020), so this rule never applies"}},
    {"number_sign_inside", "если#\nif\n",
     {"p.def:3: error: the key 'если#' is not one word: the scanner ends the word 'если' at '#' (U+0023), so "
      "this rule never applies"}},
    {"digit_first", "2раза\ntwice\n",
     {"p.def:3: error: the key '2раза' is not one word: the scanner begins no word with '2' (U+0032), so this "
      "rule never applies"}},
    {"beyond_the_first_plane", "字𠀀\nx1\n",
     {"p.def:3: error: the key '字𠀀' is not one word: the scanner ends the word '字' at '𠀀' (U+20000), so "
      "this rule never applies"}},
    {"c_keyword", "int\nlong\n",
     {"p.def:3: error: the key 'int' is a C or C++ keyword or directive: every 'int' of a program would become "
      "'long'"}},
    {"directive", "#include\n#define\n",
     {"p.def:3: error: the key '#include' is a C or C++ keyword or directive: every '#include' of a program "
      "would become '#define'"}},
    {"standard_name", "printf\nputs\n",
     {"p.def:3: warning: the key 'printf' is a name of the standard library: a program's 'printf' would "
      "become 'puts'"}},
    {"identity", "while\nwhile\n", {"p.def:3: warning: the rule for 'while' changes nothing"}},
    {"duplicate_key", "цел\nint\n\nцел\nlong\n",
     {"p.def:6: error: the key 'цел' already has a rule on line 3, which wins ('int'); this one ('long') never "
      "applies"}},
    {"repeated_rule", "цел\nint\nцел\nint\n", {"p.def:5: warning: the rule for 'цел' repeats the one on line 3"}},
    {"directive_loses_its_sign", "#включить\ninclude\n",
     {"p.def:4: warning: the key '#включить' begins with '#' but its value 'include' does not: the directive "
      "loses its '#'"}},
    {"no_such_directive", "#включить\n#inclde\n#далее\n#include_next\nвставить\n#include\n",
     {"p.def:4: warning: the value '#inclde' is not a directive of C23 or C++23, nor one that compilers add"}},
    {"value_not_a_token", "собака\n@\n",
     {"p.def:4: error: the value '@' is not C or C++: '@' (U+0040) begins no token"}},
    {"value_full_width_blank", "пусто\nvoid　x\n",
     {"p.def:4: error: the value 'void　x' is not C or C++: '　' (U+3000) begins no token"}},
    {"value_open_literal", "стр\n\"abc\n",
     {"p.def:4: error: the value '\"abc' is not C or C++: '\"' (U+0022) opens a literal that does not end"}},
    {"value_opens_comment", "деление\na//b\n",
     {"p.def:4: error: the value 'a//b' is not C or C++: '/' (U+002F) opens a comment"}},
    {"value_token_sequences", "вывод\nstd::cout\nпривет\nu8\"привет\"\nмного\n... <<= 0x1p-3 'a'\n", {}},
    {"key_not_nfc", "e\xCC\x81te\nsummer\n",
     {"p.def:3: warning: the key 'e\xCC\x81te' is not in NFC, the form keyboards type: text typed as "
      "'\xC3\xA9te' does not match it"}},
    {"value_not_nfc", "ж\nz\xCC\x8C\n",
     {"p.def:4: warning: the value 'z\xCC\x8C' is not in NFC; composed it is '\xC5\xBE'"}},
    // Devanagari QA is excluded from composition: its NFC is KA and the nukta.
    {"nukta_decomposed_is_nfc", "क\xE0\xA4\xBC" "लम\npen\n", {}},
    {"nukta_precomposed_is_not", "\xE0\xA5\x98लम\npen\n",
     {"p.def:3: warning: the key '\xE0\xA5\x98लम' is not in NFC, the form keyboards type: text typed as "
      "'क\xE0\xA4\xBCलम' does not match it"}},
    {"bidi_control_in_value", "ارجع\nreturn\xE2\x80\x8F\n",
     {"p.def:4: error: the value holds the bidirectional control U+200F, which makes an editor show the line "
      "in another order than the compiler reads it",
      "p.def:4: error: the value 'return<U+200F>' is not C or C++: U+200F begins no token"}},
    {"char_rule_never_applies", "-\nminus\n",
     {"p.def:3: error: the character rule for '-' (U+002D) never applies: the scanner reads no word that holds "
      "it"}},
    {"char_rule_value_not_identifier", "й\nj'\n",
     {"p.def:4: error: the value 'j'' of the character rule for 'й' (U+0439) cannot stand in an identifier: "
      "''' (U+0027)"}},
    {"char_rule_value_digit_first", "з\n3\n",
     {"p.def:4: warning: the value '3' begins with a digit: a word that begins with 'з' (U+0437) becomes a "
      "number"}},
    {"char_rule_on_ascii", "a\nb\n",
     {"p.def:3: warning: the character rule for 'a' (U+0061) changes every English identifier that holds it"}},
    {"char_rule_on_ascii_for_itself", "ı\ni\nI\nI\nİ\nI\ni\ni\n", {}},
    {"char_rule_twice", "ж\nzh\nж\nx\n",
     {"p.def:5: warning: a second character rule for 'ж' (U+0436) (the first is on line 3): both apply, 'zh' "
      "then 'x'"}},
    {"key_without_value", "цел\nint\nпока\n",
     {"p.def:6: error: the key \"пока\" on line 5 has no value line before the end of the file: add the value on "
      "the next line; xlatsrc stops here with \"Invalid definition file\""}},
    {"invalid_utf8", "цел\nint\n\xFF\xFE\x01\nx\n",
     {"p.def:5: error: invalid UTF-8 (byte FF): save the definition file as UTF-8 or UTF-16; xlatsrc stops here "
      "with \"Invalid definition file\""}},
    {"bad_locale", "",
     {"p.def:2: error: line 2 names the locale \"цел\", which is not known; write for example ru_RU.UTF-8, "
      "Russian_Russia.1251, .1251 or C.UTF-8, or leave the line empty for the environment's locale; xlatsrc stops "
      "with \"bad locale name\""},
     "T\nцел\n"},
    // Line 2 names a locale: its classes decide, here the minimal locale's,
    // in which é is no letter.
    {"locale_classes", "caf\u00E9\ncoffee\n",
     {"p.def:3: error: the key 'caf\u00E9' is not one word: the scanner ends the word 'caf' at '\u00E9' (U+00E9), so "
      "this rule never applies"},
     "T\nC\n"},
    {"macro_as_lower_case_word", "нуль\nNULL\nКОНЕЦФАЙЛА\nEOF\nуспехВыхода\nEXIT_SUCCESS\nعدم\nNULL\n",
     {"p.def:3: warning: the key 'нуль' is a plain word in small letters, and its value NULL is a macro: a "
      "pupil's variable called 'нуль' becomes NULL and does not compile; write the key in capitals, as C "
      "writes its macros"}},
    {"compound_assignment_says_equals",
     "неРавно\nnot_eq\nбитИРавно\nand_eq\nбитИлиРавно\nor_eq\nисклИлиРавно\nxor_eq\n",
     {"p.def:5: warning: the compound assignment 'битИРавно' (and_eq) says 'Равно', as the comparison "
      "'неРавно' (not_eq) does: it reads as a comparison, but it assigns; use the pack's word for assigning",
      "p.def:7: warning: the compound assignment 'битИлиРавно' (or_eq) says 'Равно', as the comparison "
      "'неРавно' (not_eq) does: it reads as a comparison, but it assigns; use the pack's word for assigning",
      "p.def:9: warning: the compound assignment 'исклИлиРавно' (xor_eq) says 'Равно', as the comparison "
      "'неРавно' (not_eq) does: it reads as a comparison, but it assigns; use the pack's word for assigning"}},
    {"library_name_part", "value\nint\n",
     {"p.def:3: warning: the key 'value' is also an English word of the standard library's names, which "
      "xlatsrc translates part by part between underscores: a name with '_value_' in it becomes one with "
      "'_int_' and is no longer found; choose a word that is not English"}},
    // Not words of those names: native words, a capital, an abbreviation; and a kept key.
    {"library_name_part_not", "wert\nint\nValue\nlong\nmbrtowc\nshort\nstandard\nstd\n", {}},
    {"helper_name", "drucken\nprintf\nziehen\nrand\n",
     {"p.def:3: warning: the key 'drucken' (printf) is one plain word, the kind pupils name their own "
      "functions with: a pupil's function 'drucken' becomes a second printf and the error speaks of the "
      "library; make the key a compound that says what it does",
      "p.def:5: warning: the key 'ziehen' (rand) is one plain word, the kind pupils name their own functions "
      "with: a pupil's function 'ziehen' becomes a second rand and the error speaks of the library; make the "
      "key a compound that says what it does"}},
    // Compounds, a digit, a script without case, a library name pupils do not
    // write helpers for, and a kept key.
    {"helper_name_not", "feldAusgeben\nprintf\nlies2\nscanf\n打印\nprintf\nsortieren\nsort\nafficher\nprintf\n",
     {}},
    {"near_keys", "leer\nvoid\nleere\nclear\nwahr\ntrue\nwhar\nmain\n",
     {"p.def:5: warning: the key 'leere' (clear, a library name) is one typo from 'leer' (void, a keyword) on "
      "line 3: a slip of the keyboard turns one into the other; make the two words differ more",
      "p.def:9: warning: the key 'whar' (main, a library name) is one typo from 'wahr' (true, a keyword) on "
      "line 7: a slip of the keyboard turns one into the other; make the two words differ more"}},
    // Of one kind, shorter than four letters, a directive, two typos apart, a kept key.
    {"near_keys_not",
     "ausgabeN\nsnprintf\nausgabe\nsprintf\nfin\nend\nfim\nfor\n#wenn\n#if\nwenn\nif\n"
     "leer\nvoid\nleeren\nclear\nvide\ndouble\nvider\nerase\n",
     {}},
    // A key typed without its marks is another key, or another key typed so.
    {"other_spellings", "\xC4\x8D\nc\n\xC3\xA1\na\npo\xC4\x8D" "et\ncount\npocet\nsize\n\xC4\x8D" "as\ntime\nc\xC3\xA1s\nclock\n",
     {"p.def:7: warning: the key 'po\xC4\x8D" "et' (count) typed as 'pocet' is the key 'pocet' (size) on line 9, "
      "which it then means; make the two words differ more",
      "p.def:13: warning: the key 'c\xC3\xA1s' (clock) typed as 'cas' is also how a pupil types '\xC4\x8D" "as' "
      "(time) on line 11, which it then means; make the two words differ more"}},
    // A key typed without its marks is an English name of C.
    {"other_spelling_is_english", "\xC3\xA9\ne\nr\xC3\xA9" "alloc\nmalloc\n",
     {"p.def:5: warning: the key 'r\xC3\xA9" "alloc' (malloc) typed as 'realloc' is a C or C++ word: that word of a "
      "program would become malloc; make the key differ more from it"}},
    // Spellings of one value, a part of standard names, and letters of another script.
    {"other_spellings_not",
     "\xC4\x8D\nc\n\xC3\xA1\na\n\xD0\xB6\nzh\npo\xC4\x8D" "et\ncount\npocet\ncount\nv\xC3\xA1\nand\n"
     "\xD0\xB6uk\nbeetle\nzhuk\nbug\n",
     {}},
    {"compound_assignment_says_assign",
     "неРавно\nnot_eq\nбитИПрисвоить\nand_eq\nбитИлиПрисвоить\nor_eq\nисклИлиПрисвоить\nxor_eq\n"
     "إسنادوثنائي\nbitand\n",
     {}},
};

class check : public testing::TestWithParam<check_case> {};

// The notes on coverage are left aside here (see check_coverage).
TEST_P(check, gives_exactly_the_expected_diagnostics) {
    const check_case& c = GetParam();
    const std::string text = "\xEF\xBB\xBF" + std::string(c.header) + c.rules;
    std::vector<std::string> printed;
    for (const diagnostic& d : check_pack(read_pack(text)))
        if (d.level != severity::note) printed.push_back(format_diagnostic("p.def", d));
    EXPECT_EQ(printed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(cases, check, testing::ValuesIn(check_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(check_coverage, notes_the_keywords_and_directives_left_untranslated) {
    std::vector<std::string> printed;
    for (const diagnostic& d : check_pack(read_pack("\xEF\xBB\xBFT\n\nцел\nint\n#включить\n#include\n")))
        printed.push_back(format_diagnostic("p.def", d));
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_TRUE(printed[0].starts_with("p.def: note: leaves 58 C23 keywords untranslated: void bool char short "))
        << printed[0];
    EXPECT_EQ(printed[0].find(" int "), std::string::npos);
    EXPECT_TRUE(printed[1].starts_with("p.def: note: leaves 50 C++23 keywords untranslated: char8_t ")) << printed[1];
    EXPECT_EQ(printed[2],
              "p.def: note: leaves 16 directives untranslated: #define #undef #if #ifdef #ifndef #elif #elifdef "
              "#elifndef #else #endif #error #warning #pragma #line #embed defined");
}

TEST(check_made_files, are_left_to_the_packs_they_are_made_from) {
    std::vector<std::string> printed;
    for (const diagnostic& d :
         check_pack(read_pack("\xEF\xBB\xBFgenerated by xlatsrc-pack reverse from ru.def (T), do not edit\n\n"
                              "int\nцел\nstatic_assert\nстатУтв\n")))
        printed.push_back(format_diagnostic("r.def", d));
    EXPECT_EQ(printed, std::vector<std::string>{"r.def:1: note: made by xlatsrc-pack from a pack, which is the file "
                                                "to check"});
}

// The program: diagnostics on standard output, status 1 only for errors,
// every file named checked.
TEST(check_program, reports_each_file_and_fails_only_on_errors) {
    temp_dir dir;
    write_file(dir / "good.def", "\xEF\xBB\xBFT\n\nцел\nint\n");
    write_file(dir / "warned.def", "\xEF\xBB\xBFT\n\nцел\nint\nцел\nint\n");
    write_file(dir / "broken.def", "\xEF\xBB\xBFT\n\nцел \nint\n");
    const process_options options{{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}};
    const auto good = run_process({pack_program(), "check", "good.def"}, options);
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(console_text(good.output).find(": warning:"), std::string::npos);
    const auto warned = run_process({pack_program(), "check", "warned.def"}, options);
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(console_text(warned.output).find("warned.def:5: warning: "), std::string::npos);
    const auto both = run_process({pack_program(), "check", "broken.def", "good.def", "missing.def"}, options);
    EXPECT_EQ(both.status, 1);
    const std::string output = console_text(both.output);
    EXPECT_NE(output.find("broken.def:3: error: the key 'цел ' is not one word"), std::string::npos) << output;
    EXPECT_NE(output.find("missing.def: error: cannot read the file"), std::string::npos) << output;
}

// A file past the bound of what xlatsrc reads is refused as xlatsrc refuses
// it, before memory runs out (sparse, so that nothing is written).
TEST(check_program, refuses_a_file_past_the_bound) {
    temp_dir dir;
    write_file(dir / "huge.def", "");
    std::filesystem::resize_file(dir / "huge.def", (std::uint64_t{1} << 30) + 1);
    const process_options options{{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}};
    const auto result = run_process({pack_program(), "check", "huge.def"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(console_text(result.output), "huge.def: error: cannot read the file: the file is larger than 1 GiB\n");
}

// A file named in any script is found, and named so in the diagnostics
// (on Windows whatever the ANSI code page holds).
TEST(check_program, reads_a_file_named_in_any_script) {
    temp_dir dir;
    write_file(dir.path() / utf8_path("пакет・패키지.def"), "\xEF\xBB\xBFT\n\nцел \nint\n");
    const process_options options{{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}};
    const auto result = run_process({pack_program(), "check", "пакет・패키지.def"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(console_text(result.output).starts_with("пакет・패키지.def:3: error: the key 'цел ' is not one word"))
        << result.output;
}

// A wrong command line fails; --help and --version succeed.
TEST(check_program, refuses_a_wrong_command_line) {
    temp_dir dir;
    const process_options options{{{"LC_ALL", "C.UTF-8"}}, dir.path().string(), {}};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"check"}, {"reverse"}, {"reverse", "a", "b"}, {"convert", "a"},
          {"reverse", "a", "-o"}, {"word-lists"}, {"frobnicate"}}) {
        std::vector<std::string> command = {pack_program()};
        command.insert(command.end(), args.begin(), args.end());
        const auto result = run_process(command, options);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(args);
        EXPECT_EQ(result.output, "") << testing::PrintToString(args);
    }
    EXPECT_EQ(console_text(run_process({pack_program(), "--version"}, options).output), "xlatsrc-pack 1.0\n");
    const auto help = run_process({pack_program(), "--help"}, options);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("xlatsrc-pack convert FROM TO [-o OUTPUT]"), std::string::npos);
}

}  // namespace
}  // namespace xlatsrc::test
