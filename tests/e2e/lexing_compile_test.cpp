// Modern C and C++ written natively: digit separators, raw strings, prose
// in directives and skipped blocks, # and ## on macro parameters, spaced
// directives, continued line comments, and the forms that worked before;
// each program translated with a shipped pack, compiled with the system's
// compilers (and Clang where installed), and run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/xlatsrc_run.hpp"

namespace xlatsrc::test {
namespace {

// A program in which @word@ stands for the native form of an English word
// of the pack (or of a name of the program's own), and @_#word@ for the
// native directive written with blanks after its number sign.
struct lexing_case {
    // Also the stem of the file names: digit_separators gives digit_separators.native.cpp and
    // digit_separators.cpp.
    const char* name;
    // Picks the file extensions and the compilers that build the program.
    bool cpp;
    // Words without markers, such as TEXT or LIMIT, are the same in every language.
    const char* source;
    // A marked word here stays native, because it was printed from a string literal, which
    // translation leaves alone.
    const char* output;         // what the program prints, in the same form
    // Looked for in the translated file too; an empty text is found in any string, so it checks
    // nothing.
    const char* compiler_says;  // in the compiler's messages, or empty
};

// In digit_separators the sum is 1000000 + 65535 + 170 + 2 = 1065707. Unpaired quotes, as in
// "Here's" or he said "@int@, stand where a lexer that took them for the start of a literal would
// swallow the code after them. In continued_line_comment the second comment ends in two
// backslashes; the last one joins the return line to the comment, and main still yields 0 because
// C lets it run off its end.
const lexing_case lexing_cases[] = {
    {"digit_separators", true,
     "@#include@ <cstdio>\n"
     "@int@ @main@() {\n"
     "    @long@ @number@ = 1'000'000 + 0xFF'FF + 0b1010'1010 + 0x8000'0000'0000'0000ull / 0x4000'0000'0000'0000;\n"
     "    @double@ @half@ = 1'000.5;\n"
     "    @printf@(\"%ld %.1f\\n\", @number@, @half@);\n"
     "    @return@ 0;\n"
     "}\n",
     "1065707 1000.5\n", ""},
    {"raw_strings", true,
     "@#include@ <cstdio>\n"
     "@int@ @main@() {\n"
     "    @puts@(R\"({\"@size@\": 1})\");\n"
     "    @puts@(R\"x(@int@ \")\" @return@)x\");\n"
     "    @puts@(u8R\"(@char@\n@long@\")\");\n"
     "    @const@ @wchar_t@* @wide@ = LR\"(\"@int@\")\";\n"
     "    @return@ @wide@[0] == L'\"' ? 0 : 1;\n"
     "}\n",
     "{\"@size@\": 1}\n@int@ \")\" @return@\n@char@\n@long@\"\n", ""},
    {"prose_in_skipped_blocks_and_directives", false,
     "@#include@ <stdio.h>\n"
     "@#if@ 0\n"
     "Here's an old note\n"
     "@#error@ It's not supported\n"
     "@#endif@\n"
     "@#warning@ @size@ of @struct@ It's\n"
     "@int@ @main@(@void@) {\n"
     "    @puts@(\"ok\");\n"
     "    @return@ 0;\n"
     "}\n",
     "ok\n", "@size@ of @struct@ It's"},
    {"number_sign_on_parameters", false,
     "@#include@ <stdio.h>\n"
     "@#define@ TEXT(@size@) #@size@\n"
     "@#define@ FIELD(@size@) @field@_##@size@\n"
     "@#define@ JOIN(@field@, @size@) @field@##@size@\n"
     "@int@ @main@(@void@) {\n"
     "    @int@ FIELD(@end@) = 7, JOIN(a, b) = 2;\n"
     "    @printf@(\"%s %d %d\\n\", TEXT(ok), FIELD(@end@), ab);\n"
     "    @return@ 0;\n"
     "}\n",
     "ok 7 2\n", ""},
    {"spaced_directives", false,
     "@_#include@ <stdio.h>\n"
     "  @_#define@ LIMIT 3\n"
     "\t@_#if@ LIMIT > 2\n"
     "@_#define@ WORD \"big\"\n"
     "@_#else@\n"
     "@_#define@ WORD \"small\"\n"
     "@_#endif@\n"
     "@int@ @main@(@void@) {\n"
     "    @puts@(WORD);\n"
     "    @return@ 0;\n"
     "}\n",
     "big\n", ""},
    {"continued_line_comment", false,
     "@#include@ <stdio.h>\n"
     "// a note that goes on \\\n"
     "he said \"@int@\n"
     "@int@ @main@(@void@) {\n"
     "    @puts@(\"ok\"); // \\\\\n"
     "    @return@ 0;\n"
     "}\n",
     "ok\n", ""},
    {"forms_that_worked_before", true,
     "@#include@ <cstdio>\n"
     "@#include@ <@string@.h>\n"
     "@int@ @main@() {\n"
     "    @char@ @quote@ = '\\'';\n"
     "    @const@ @char@* @text@ = u8\"@int@\";\n"
     "    @wchar_t@ @wide@ = L'@letter@';\n"
     "    @printf@(\"%d %s %d %d\\n\", @quote@ == 39, @text@, @wide@ > 127, (@int@)@strlen@(\"a'b\"));\n"
     "    @return@ 0; /* @return@ 'x */\n"
     "}\n",
     "1 @int@ 1 3\n", ""},
};

// Each pack's native words, and native names of the programs' own.
struct language {
    // File name in the definitions directory of the source tree.
    const char* pack;
    // Keys are written as between the markers, without the underscore of the spaced form;
    // directives keep their number sign.
    std::map<std::string, std::string> words;
};

// Every key used in lexing_cases must be in both maps, and the words of a pack must be spelled as
// the pack spells them. The letter entry has to be a single character above 127, since it stands
// inside L'' and the program compares it with 127.
const language languages[] = {
    {"ru.def",
     {{"#include", "#включить"}, {"#define", "#определить"}, {"#if", "#если"}, {"#else", "#иначе"},
      {"#endif", "#конецЕсли"}, {"#error", "#ошибка"}, {"#warning", "#предупреждение"}, {"int", "цел"},
      {"long", "длинное"}, {"double", "двойное"}, {"char", "сим"}, {"const", "конст"}, {"void", "пусто"},
      {"struct", "структура"}, {"return", "вернуть"}, {"main", "главная"}, {"printf", "печатьф"},
      {"puts", "вывестиСтроку"}, {"strlen", "длинаСтроки"}, {"string", "строка"}, {"wchar_t", "широкийСим"},
      {"number", "число"}, {"half", "половина"}, {"size", "размер"}, {"field", "поле"}, {"end", "конец"},
      {"wide", "широкое"}, {"quote", "кавычка"}, {"text", "текст"}, {"letter", "ы"}}},
    {"el.def",
     {{"#include", "#συμπερίλαβε"}, {"#define", "#όρισε"}, {"#if", "#αν"}, {"#else", "#αλλιώς"},
      {"#endif", "#τέλοςΑν"}, {"#error", "#σφάλμα"}, {"#warning", "#προειδοποίηση"}, {"int", "ακέραιος"},
      {"long", "μακρύς"}, {"double", "διπλός"}, {"char", "χαρακτήρας"}, {"const", "σταθερό"}, {"void", "κενό"},
      {"struct", "δομή"}, {"return", "επίστρεψε"}, {"main", "κύρια"}, {"printf", "τύπωσε"},
      {"puts", "γράψεΓραμμή"}, {"strlen", "μήκος"}, {"string", "συμβολοσειρά"},
      {"wchar_t", "ευρύςΧαρακτήρας"}, {"number", "αριθμός"}, {"half", "μισό"}, {"size", "μέγεθος"},
      {"field", "πεδίο"}, {"end", "τέλος"}, {"wide", "ευρύ"}, {"quote", "εισαγωγικό"}, {"text", "κείμενο"},
      {"letter", "λ"}}},
};

// `text` with each @word@ replaced by its native form.
std::string nativize(const std::string& text, const language& lang) {
    std::string out;
    // No step in the loop header: i moves to just after each closing marker. For "@int@ x", at is
    // 0, close is 4, the key is "int" and i becomes 5.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = text.find('@', i);
        if (at == std::string::npos) {
            out += text.substr(i);
            break;
        }
        // Markers come in pairs, so a source cannot hold a literal @ of its own.
        const std::size_t close = text.find('@', at + 1);
        out += text.substr(i, at - i);
        std::string key = text.substr(at + 1, close - at - 1);
        const bool spaced = key.starts_with("_#");
        // Drops only the underscore, so "_#if" is looked up as "#if".
        if (spaced) key.erase(0, 1);
        // at() throws on an unknown key, so a misspelt marker fails the test instead of slipping
        // into the source.
        const std::string& native = lang.words.at(key);
        // substr(1) removes the one-byte number sign: "#если" becomes "#  если".
        out += spaced ? "#  " + native.substr(1) : native;
        i = close + 1;
    }
    return out;
}

struct compiler {
    std::string path;
    bool cpp;
    // The C++ programs need C++17 at this point: they use u8 literals as const char*, which C++20
    // no longer allows.
    const char* standard;
};

std::vector<compiler> compilers() {
    // The two compilers set by the build are always used, one for each language.
    std::vector<compiler> found = {{XLATSRC_C_COMPILER, false, "-std=gnu17"},
                                   {XLATSRC_CXX_COMPILER, true, "-std=gnu++17"}};
#ifndef _WIN32
    // A host Clang builds host programs: not for the Windows build, whose
    // compilers build Windows programs.
    for (const char* clang : {"/usr/bin/clang-14", "/usr/bin/clang"})
        if (std::filesystem::exists(clang)) {
            // One Clang binary serves both languages, and the first path that exists wins, so
            // clang-14 is taken before clang.
            found.push_back({clang, false, "-std=gnu17"});
            found.push_back({clang, true, "-std=gnu++17"});
            break;
        }
#endif
    return found;
}

TEST(lexing_compile, native_modern_c_and_cpp_compile_and_run_as_written) {
    const auto packs = source_dir() / "definitions";
    const std::vector<compiler> all = compilers();
    for (const language& lang : languages) {
        for (const lexing_case& c : lexing_cases) {
            temp_dir dir;
            const std::string source = dir / (std::string(c.name) + (c.cpp ? ".native.cpp" : ".native.c"));
            // Without ".native" in the other name, the translation would have the same path as its
            // source.
            const std::string translated = dir / (std::string(c.name) + (c.cpp ? ".cpp" : ".c"));
            write_file(source, nativize(c.source, lang));
            const auto translation = run_xlatsrc(dir, {source, translated, (packs / lang.pack).string()});
            // A failed ASSERT leaves the whole test, so the remaining programs and languages are
            // not tried.
            ASSERT_EQ(translation.status, 0) << translation.output;
            for (const compiler& cc : all) {
                if (cc.cpp != c.cpp) continue;
                // Each compiler writes to this same path; the ASSERT on the compilation keeps a
                // program built by the previous compiler from being run in its place.
                const std::string program = dir / "program";
                // Warnings are shown but do not fail the build, which the #warning case relies on.
                std::vector<std::string> argv = {cc.path, cc.standard, "-Wall", "-o", program, translated};
                // Goes right after the compiler's path, because -x affects only the input files
                // that follow it. The programs call nothing but C library functions, so they link
                // even where the driver does not add the C++ library.
                if (cc.cpp) argv.insert(argv.begin() + 1, {"-x", "c++"});
                process_options options;
                // A UTF-8 locale lets the compiler print native words as they are, which the
                // search in its messages needs.
                options.environment = {{"LC_ALL", "C.UTF-8"}};
                const auto compilation = run_process(argv, options);
                ASSERT_EQ(compilation.status, 0) << lang.pack << " " << c.name << " " << cc.path << "\n"
                                                 << compilation.errors << read_file(translated);
                const std::string says = nativize(c.compiler_says, lang);
                // The text of a directive must come through untranslated, though it holds words
                // that are translated elsewhere.
                EXPECT_NE(read_file(translated).find(says), std::string::npos) << lang.pack << " " << c.name;
#ifndef _WIN32
                // Under wine the compiler's messages are in no UTF-8 locale.
                EXPECT_NE(compilation.errors.find(says), std::string::npos)
                    << lang.pack << " " << c.name << " " << cc.path << "\n" << compilation.errors;
#endif
                const auto run = run_process({program}, options);
                // The status is a check of its own: raw_strings returns 0 only if its wide literal
                // begins with a quotation mark.
                EXPECT_EQ(run.status, 0) << lang.pack << " " << c.name << " " << cc.path;
                EXPECT_EQ(console_text(run.output), nativize(c.output, lang))
                    << lang.pack << " " << c.name << " " << cc.path << "\n" << read_file(translated);
            }
        }
    }
}

}  // namespace
}  // namespace xlatsrc::test
