// xlatsrc-cc with the real compilers: programs in Russian, Greek and Chinese
// that compile are linked and run; the mistakes pupils make are reported at
// the user's file, line and column, in the user's words, with the user's
// line quoted and the caret under the user's word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "launcher/columns.hpp"
#include "launcher/launcher_test_support.hpp"
#include "support/terminal.hpp"
#include "translate/plain_translation.hpp"

namespace xlatsrc::test {
namespace {

// A pack's words for the fixture program; identifiers are the pack's
// letters spelled by its character rules.
struct language_case {
    const char* pack;
    std::map<std::string, std::string> words;
};

const language_case languages[] = {
    {"ru", {{"INCLUDE", "#включить"}, {"INT", "цел"}, {"VOID", "пусто"}, {"MAIN", "главная"},
            {"PRINTF", "печатьф"}, {"RETURN", "вернуть"}, {"TYPO", "вернутъ"}, {"COUNT", "счёт"},
            {"TWICE", "удвоить"}, {"X", "число"}, {"HEADER", "помощь"}, {"UNKNOWN", "итог"}}},
    {"el", {{"INCLUDE", "#συμπερίλαβε"}, {"INT", "ακέραιος"}, {"VOID", "κενό"}, {"MAIN", "κύρια"},
            {"PRINTF", "τύπωσε"}, {"RETURN", "επίστρεψε"}, {"TYPO", "επίστρεπε"}, {"COUNT", "μέτρημα"},
            {"TWICE", "διπλό"}, {"X", "αριθμός"}, {"HEADER", "βοήθεια"}, {"UNKNOWN", "σύνολο"}}},
    {"zh", {{"INCLUDE", "#包含"}, {"INT", "整型"}, {"VOID", "空类型"}, {"MAIN", "主函数"},
            {"PRINTF", "打印"}, {"RETURN", "返回"}, {"TYPO", "反回"}, {"COUNT", "计数"},
            {"TWICE", "加倍"}, {"X", "数字"}, {"HEADER", "帮助"}, {"UNKNOWN", "总数"}}},
};

// The program, one mistake at a time put in by replacing a line. Lines are
// indented with a tab, which compilers count in their own ways.
const char* const main_template =
    "INCLUDE <stdio.h>\n"
    "INCLUDE \"HEADER.h\"\n"
    "\n"
    "INT MAIN(VOID) {\n"
    "\tINT COUNT = TWICE(2);\n"
    "\tPRINTF(\"%d\\n\", COUNT);\n"
    "\tRETURN 0;\n"
    "}\n";
const char* const header_template = "INT TWICE(INT X) { RETURN X * 2; }\n";

struct mistake_case {
    const char* name;
    const char* file;      // where the mistake is: "main" or "header"
    std::size_t line;      // the line replaced, and where the diagnostic must be
    const char* replaced;  // the new line
    const char* anchor;    // what the reported column points at
    const char* word;      // a native word that the diagnostic's message holds ("A|B": one of them)
    bool is_error;         // else a warning, under -Wall, in C (C++ makes every one an error)
};

const mistake_case mistakes[] = {
    {"misspelt_keyword", "main", 7, "\tTYPO 0;", "TYPO", "TYPO", true},
    {"undeclared_identifier", "main", 6, "\tPRINTF(\"%d\\n\", UNKNOWN);", "UNKNOWN", "UNKNOWN", true},
    {"type_mismatch", "main", 5, "\tINT COUNT = \"текст\";", nullptr, "INT", false},
    {"error_in_header", "header", 1, "INT TWICE(INT X) { RETURN Y * 2; }", "Y", nullptr, true},
    {"wrong_argument_count", "main", 5, "\tINT COUNT = TWICE(2, 3);", nullptr, "TWICE|X", true},
    {"missing_semicolon", "main", 7, "\tRETURN 0", nullptr, nullptr, true},
};

struct compiler_case {
    const char* program;
    const char* extension;
    bool clang;
};

const compiler_case compilers[] = {
    {"gcc", ".c", false}, {"g++", ".cpp", false}, {"clang-14", ".c", true}, {"clang++-14", ".cpp", true}};

std::string filled(std::string text, const std::map<std::string, std::string>& words) {
    // Longer placeholders first, so that none is part of another.
    std::vector<std::pair<std::string, std::string>> order(words.begin(), words.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [key, value] : order)
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The column of text[0, bytes) of a UTF-8 line, counted as the compiler counts.
std::size_t column_of(const std::string& line, std::size_t bytes, bool in_bytes) {
    const auto units = decode_whole(utf8_encoding(), line.substr(0, bytes));
    return advance_columns(*units, 0, column_rules{in_bytes, 8}, narrow_encoder(utf8_encoding()));
}

struct program_files {
    std::string main, header;
};

program_files write_program(const temp_dir& dir, const language_case& language, const compiler_case& compiler,
                            const mistake_case* mistake) {
    std::vector<std::string> main_lines = lines_of(filled(main_template, language.words));
    std::string header = filled(header_template, language.words);
    if (mistake != nullptr) {
        const std::string line = filled(mistake->replaced, language.words);
        if (std::string(mistake->file) == "main")
            main_lines[mistake->line - 1] = line;
        else
            header = line + "\n";
    }
    std::string main;
    for (const std::string& line : main_lines) main += line + "\n";
    const std::string main_name = std::string("main") + compiler.extension;
    write_file(dir / main_name, main);
    write_file(dir / (language.words.at("HEADER") + ".h"), header);
    return {main, header};
}

TEST(launcher_e2e, native_programs_compile_link_and_run) {
    for (const language_case& language : languages) {
        for (const compiler_case& compiler : compilers) {
            temp_dir dir;
            write_program(dir, language, compiler, nullptr);
            const auto run = run_launcher(dir, {"--def", pack_path(language.pack), compiler.program, "-Wall",
                                                "-Werror", "-o", "program", std::string("main") + compiler.extension});
            ASSERT_EQ(run.status, 0) << language.pack << " " << compiler.program << "\n" << run.output;
            const auto program = run_process({dir / "program"});
            EXPECT_EQ(program.output, "4\n") << language.pack << " " << compiler.program;
            // The mirror is gone; the user's private directory for mirrors is empty.
            for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                if (entry.path().filename().string().starts_with("xlatsrc-cc")) {
                    EXPECT_TRUE(std::filesystem::is_empty(entry.path())) << entry.path();
                }
            }
        }
    }
}

TEST(launcher_e2e, mistakes_are_reported_in_the_users_terms) {
    for (const language_case& language : languages) {
        for (const compiler_case& compiler : compilers) {
            for (const mistake_case& mistake : mistakes) {
                SCOPED_TRACE(std::string(language.pack) + " " + compiler.program + " " + mistake.name);
                temp_dir dir;
                const program_files files = write_program(dir, language, compiler, &mistake);
                const std::string main_name = std::string("main") + compiler.extension;
                const auto run =
                    run_launcher(dir, {"--def", pack_path(language.pack), compiler.program, "-Wall", "-c", main_name});
                const bool in_main = std::string(mistake.file) == "main";
                const std::string file = in_main ? main_name : language.words.at("HEADER") + ".h";
                const std::string user_line = lines_of(in_main ? files.main : files.header)[mistake.line - 1];
                EXPECT_EQ(run.status != 0, mistake.is_error || compiler.extension == std::string(".cpp"))
                    << run.output;
                EXPECT_EQ(run.output.find("/xlatsrc-cc"), std::string::npos) << "a mirror path is left\n" << run.output;

                // The first diagnostic at the mistake's line, with its quoted line and markers.
                const std::vector<std::string> lines = lines_of(run.output);
                const std::string location = file + ":" + std::to_string(mistake.line) + ":";
                std::size_t at = 0;
                while (at < lines.size() && !(lines[at].starts_with(location) &&
                                              (lines[at].find("error") != std::string::npos ||
                                               lines[at].find("warning") != std::string::npos)))
                    ++at;
                ASSERT_LT(at + 2, lines.size()) << "no diagnostic at " << location << "\n" << run.output;
                const std::string& diagnostic = lines[at];
                if (mistake.word != nullptr) {
                    const std::string words = mistake.word;
                    const std::string first = words.substr(0, words.find('|'));
                    const std::string second = words.substr(words.find('|') + 1);
                    EXPECT_TRUE(diagnostic.find(language.words.at(first)) != std::string::npos ||
                                diagnostic.find(language.words.at(second)) != std::string::npos)
                        << diagnostic;
                }
                const std::size_t column = std::stoul(diagnostic.substr(location.size()));
                if (mistake.anchor != nullptr) {
                    const std::string anchor = filled(mistake.anchor, language.words);
                    const std::size_t byte = user_line.find(anchor);
                    ASSERT_NE(byte, std::string::npos);
                    EXPECT_EQ(column, column_of(user_line, byte, compiler.clang) + 1) << diagnostic;
                    // The marker line's caret stands under the user's word.
                    const std::string& markers = lines[at + 2];
                    const std::size_t content = compiler.clang ? 0 : markers.find('|') + 2;
                    EXPECT_EQ(markers.find_first_of("^~", content) - content, column_of(user_line, byte, false))
                        << lines[at + 1] << "\n" << markers;
                }
                // The user's own line, quoted with its tabs expanded.
                std::string shown = user_line;
                for (auto tab = shown.find('\t'); tab != std::string::npos; tab = shown.find('\t'))
                    shown.replace(tab, 1, std::string(8 - tab % 8, ' '));
                EXPECT_TRUE(lines[at + 1].ends_with(shown)) << lines[at + 1] << "\n" << shown;
            }
        }
    }
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

std::string without_colour(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E && text[i] != '[')) ++i;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// Colour, and GCC's quoted lines without line numbers, change nothing else.
TEST(launcher_e2e, colour_and_forms_of_quoting_change_nothing_else) {
    const language_case& russian = languages[0];
    for (const compiler_case& compiler : compilers) {
        for (const mistake_case& mistake : mistakes) {
            SCOPED_TRACE(std::string(compiler.program) + " " + mistake.name);
            temp_dir dir;
            write_program(dir, russian, compiler, &mistake);
            const std::string main_name = std::string("main") + compiler.extension;
            const std::vector<std::string> args = {"--def", pack_path("ru"), compiler.program, "-Wall", "-c", main_name};
            std::vector<std::string> coloured_args = args;
            coloured_args.insert(coloured_args.begin() + 4, "-fdiagnostics-color=always");
            const auto plain = run_launcher(dir, args);
            const auto coloured = run_launcher(dir, coloured_args);
            EXPECT_NE(coloured.output.find('\x1b'), std::string::npos);
            EXPECT_EQ(without_colour(coloured.output), plain.output);
            if (compiler.clang) continue;
            // GCC without its gutter of line numbers sets quoted lines off by a space.
            std::vector<std::string> bare_args = args;
            bare_args.insert(bare_args.begin() + 4, "-fno-diagnostics-show-line-numbers");
            std::string expected;
            for (const std::string& line : lines_of(plain.output)) {
                const std::size_t bar = line.find(" | ");
                const bool gutter = bar != std::string::npos &&
                                    line.substr(0, bar).find_first_not_of(" 0123456789") == std::string::npos;
                const bool empty_gutter = line.find_first_not_of(' ') != std::string::npos &&
                                          line[line.find_first_not_of(' ')] == '|';
                expected += gutter ? " " + line.substr(bar + 3)
                            : empty_gutter ? " " + line.substr(line.find('|') + 2)
                                           : line;
                expected += '\n';
            }
            EXPECT_EQ(run_launcher(dir, bare_args).output, expected);
        }
    }
}

// Headers found through -I and -iquote directories, attached or apart,
// and through a quoted path that climbs out of the source's directory.
TEST(launcher_e2e, headers_from_the_users_directories_are_translated) {
    const language_case& russian = languages[0];
    const char* const forms[][2] = {{"-I", "inc"}, {"-Iinc", nullptr}, {"-iquote", "inc"}, {"-iquoteinc", nullptr}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form[0]);
        temp_dir dir;
        std::filesystem::create_directories(dir.path() / "src");
        std::filesystem::create_directories(dir.path() / "inc");
        write_file(dir / "src/main.c", filled("INCLUDE <stdio.h>\nINCLUDE \"HEADER.h\"\nINCLUDE \"../inc/x.h\"\n"
                                              "INT MAIN(VOID) { PRINTF(\"%d\\n\", TWICE(двадцать_один)); RETURN 0; }\n",
                                              russian.words));
        write_file(dir / "inc/помощь.h", filled("INT TWICE(INT X) { RETURN X * 2; }\n", russian.words));
        write_file(dir / "inc/x.h", "#определить двадцать_один 21\n");
        std::vector<std::string> args = {"--def", pack_path("ru"), "gcc", "-Wall", "-o", "app", "src/main.c", form[0]};
        if (form[1] != nullptr) args.push_back(form[1]);
        const auto built = run_launcher(dir, args);
        ASSERT_EQ(built.status, 0) << built.output;
        EXPECT_EQ(run_process({dir / "app"}).output, "42\n");

        write_file(dir / "inc/помощь.h", filled("INT TWICE(INT X) { TYPO X * 2; }\n", russian.words));
        const auto failed = run_launcher(dir, args);
        EXPECT_NE(failed.status, 0);
        EXPECT_TRUE(failed.output.starts_with("In file included from src/main.c:2:\n")) << failed.output;
        EXPECT_NE(failed.output.find("\ninc/помощь.h:1:26: error: unknown type name ‘вернутъ’\n"), std::string::npos)
            << failed.output;
    }
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

// __FILE__ (as in an assertion's message) names the user's file as the
// command line does, not the mirror that is gone when the program runs.
TEST(launcher_e2e, file_names_in_the_program_are_the_users) {
    for (const compiler_case& compiler : compilers) {
        temp_dir dir;
        std::filesystem::create_directories(dir.path() / "src");
        write_file(dir / (std::string("src/main") + compiler.extension),
                   "#включить <stdio.h>\nцел главная(пусто) { печатьф(\"%s\\n\", __FILE__); вернуть 0; }\n");
        for (const std::string& source :
             {std::string("src/main") + compiler.extension, dir / (std::string("src/main") + compiler.extension)}) {
            const auto built = run_launcher(dir, {"--def", pack_path("ru"), compiler.program, "-o", "app", source});
            ASSERT_EQ(built.status, 0) << built.output;
            EXPECT_EQ(run_process({dir / "app"}).output, source + "\n") << compiler.program;
        }
    }
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

// A note in a system header quotes that header's line untouched, with its
// caret where the compiler put it.
TEST(launcher_e2e, system_headers_are_quoted_as_they_are) {
    for (const char* compiler : {"gcc", "clang-14"}) {
        temp_dir dir;
        // Longer than the header's line, which must not be taken for one of its own.
        write_file(dir / "main.c", "#включить <stdio.h>\nцел главная(пусто) { печатьф(1); вернуть 0; }\n" +
                                       std::string(1000, '\n'));
        write_file(dir / "plain.c", "#include <stdio.h>\nint main(void) { printf(1); return 0; }\n");
        const auto launched = run_launcher(dir, {"--def", pack_path("ru"), compiler, "-c", "main.c"});
        const auto plain = run_launcher(dir, {"--def", pack_path("ru"), compiler, "-c", "-x", "none", "plain.c"});
        // The note's line, the header's line and the caret under it.
        const auto header_part = [](const std::string& text) {
            const std::size_t begin = text.find("stdio.h:");
            std::size_t end = begin;
            for (int line = 0; line < 3 && end != std::string::npos; ++line) end = text.find('\n', end + 1);
            return text.substr(begin, end - begin);
        };
        ASSERT_NE(plain.output.find("stdio.h:"), std::string::npos) << plain.output;
        ASSERT_NE(launched.output.find("stdio.h:"), std::string::npos) << launched.output;
        std::string expected = header_part(plain.output);
        // The one difference: the types in the compiler's quotes are the user's.
        for (auto at = expected.find("int'"); at != std::string::npos; at = expected.find("int'", at + 1))
            expected.replace(at, 3, "цел");
        for (auto at = expected.find("int’"); at != std::string::npos; at = expected.find("int’", at + 1))
            expected.replace(at, 3, "цел");
        EXPECT_EQ(header_part(launched.output), expected) << compiler;
    }
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

// A user who writes one function by its native name and once by its own:
// each diagnostic names it as the user wrote it where it points.
TEST(launcher_e2e, a_word_is_named_as_the_user_wrote_it_there) {
    temp_dir dir;
    write_file(dir / "main.c", "#включить <stdio.h>\nцел главная(пусто) { печатьф(1); printf(2); вернуть 0; }\n");
    const auto run = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"});
    EXPECT_NE(run.output.find("main.c:2:30: warning: passing argument 1 of ‘печатьф’"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("main.c:2:41: warning: passing argument 1 of ‘printf’"), std::string::npos)
        << run.output;
}

// Clang's quoted lines, with the gutter of Clang 17 and later or without,
// and an error at the end of the input, which the translation's closing
// space put on a line past the user's last.
TEST(launcher_e2e, clang_quotes_the_users_lines_in_every_form) {
    const struct {
        const char* name;
        std::vector<std::string> compiler;
        std::string source, expected;
    } cases[] = {
        {"gutter", {"clang-19"}, "цел главная(пусто) {\n\tвернуть итог_счёт;\n}\n",
         "main.c:2:17: error: use of undeclared identifier 'итог_счёт'\n"
         "    2 |         вернуть итог_счёт;\n"
         "      |                 ^\n"},
        {"gutter_fixit", {"clang-19"}, "цел главная(пусто) {\n\tвернуть 0\n}\n",
         "main.c:2:18: error: expected ';' after return statement\n"
         "    2 |         вернуть 0\n"
         "      |                  ^\n"
         "      |                  ;\n"},
        {"no_line_numbers", {"clang-19", "-fno-diagnostics-show-line-numbers"},
         "цел главная(пусто) {\n\tвернуть итог_счёт;\n}\n",
         "main.c:2:17: error: use of undeclared identifier 'итог_счёт'\n"
         "        вернуть итог_счёт;\n"
         "                ^\n"},
        {"end_of_input_gutter", {"clang-19"}, "цел главная(пусто) {\n\tвернуть 0;\n",
         "main.c:2:19: error: expected '}'\n"
         "    2 |         вернуть 0;\n"
         "      |                   ^\n"},
        {"end_of_input_without_newline", {"clang-19"}, "цел главная(пусто) {\n\tвернуть 0;",
         "main.c:2:19: error: expected '}'\n"
         "    2 |         вернуть 0;\n"
         "      |                   ^\n"},
        {"end_of_input", {"clang-14"}, "цел главная(пусто) {\n\tвернуть 0;\n",
         "main.c:2:19: error: expected '}'\n"
         "        вернуть 0;\n"
         "                  ^\n"},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        if (run_launcher(dir, {c.compiler[0], "--version"}).status != 0) GTEST_SKIP() << c.compiler[0] << " is not installed";
        write_file(dir / "main.c", c.source);
        std::vector<std::string> args = {"--def", pack_path("ru")};
        args.insert(args.end(), c.compiler.begin(), c.compiler.end());
        args.insert(args.end(), {"-c", "main.c"});
        const auto run = run_launcher(dir, args);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
    }
}

// What the preprocessor prints, its line markers and the dependencies of
// -M, names the user's files, not the mirror's, which is gone.
TEST(launcher_e2e, preprocessor_output_names_the_users_files) {
    const struct {
        std::vector<std::string> compiler;
        std::string expected;
        const char* written = nullptr;  // the file -o names, else standard output
    } cases[] = {
        {{"gcc", "-E"}, "# 1 \"main.c\"\n"},
        {{"gcc", "-E", "-o", "main.i"}, "# 1 \"main.c\"\n", "main.i"},
        {{"clang-14", "-E"}, "# 1 \"main.c\""},
        {{"gcc", "-M"}, " main.c \\\n"},
        {{"clang-14", "-MM"}, " main.c \\\n"},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        write_file(dir / "main.c", "цел главная(пусто) { вернуть 0; }\n");
        std::vector<std::string> args = {"--def", pack_path("ru")};
        args.insert(args.end(), c.compiler.begin(), c.compiler.end());
        args.push_back("main.c");
        const auto run = run_launcher(dir, args);
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string printed = c.written != nullptr ? read_file(dir / c.written) : run.output;
        EXPECT_NE(printed.find(c.expected), std::string::npos) << c.compiler[1] << "\n" << printed;
        EXPECT_EQ(printed.find(dir.path().string() + "/xlatsrc-cc"), std::string::npos) << printed;
    }
}

// GCC's JSON and Clang's SARIF name the user's file and words.
TEST(launcher_e2e, machine_readable_diagnostics_are_the_users) {
    const struct {
        std::vector<std::string> compiler;
        std::string file;  // as the document names the source
    } cases[] = {
        {{"gcc", "-fdiagnostics-format=json"}, "\"file\": \"main.c\""},
        {{"clang-19", "-fdiagnostics-format=sarif", "-Wno-sarif-format-unstable"}, "main.c\""},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        write_file(dir / "main.c", "цел главная(пусто) {\n\tвернуть итог_счёт;\n}\n");
        std::vector<std::string> args = {"--def", pack_path("ru")};
        args.insert(args.end(), c.compiler.begin(), c.compiler.end());
        args.insert(args.end(), {"-c", "main.c"});
        const auto run = run_launcher(dir, args);
        EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("итог_счёт"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("itog"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("/abs/"), std::string::npos) << run.output;
    }
}

// Every message catalogue of GCC's on the machine quotes in its own marks
// (»…«, « … » with no-break spaces, ”…”, “…“, 「…」): the words inside are the user's.
TEST(launcher_e2e, every_catalogue_quotes_the_users_words) {
    temp_dir dir;
    write_file(dir / "main.c", "цел главная(пусто) { цел счёт = 1; вернуть счёт + итог_счёт; }\n");
    std::vector<std::string> catalogues;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/locale", error))
        for (const auto& file : std::filesystem::directory_iterator(entry.path() / "LC_MESSAGES", error))
            if (file.path().filename().string().starts_with("gcc-")) catalogues.push_back(entry.path().filename());
    std::sort(catalogues.begin(), catalogues.end());
    catalogues.erase(std::unique(catalogues.begin(), catalogues.end()), catalogues.end());
    if (catalogues.empty()) GTEST_SKIP() << "no message catalogue of GCC's";
    for (const std::string& catalogue : catalogues) {
        const auto run = run_launcher(dir, {"--def", pack_path("ru"), "gcc", "-c", "main.c"}, "C.UTF-8",
                                      {{"LANGUAGE", catalogue}});
        EXPECT_NE(run.output.find("итог_счёт"), std::string::npos) << catalogue << "\n" << run.output;
        EXPECT_EQ(run.output.find("itog"), std::string::npos) << catalogue << "\n" << run.output;
    }
}

// The launcher's own error lines quote keys and file names: escaped where
// standard error is a terminal, byte for byte in a pipe. (The compiler's
// lines are the mapper's.)
TEST(launcher_e2e, its_own_error_lines_are_escaped_on_a_terminal_only) {
    struct quoted_case {
        const char* name;
        std::vector<std::string> args;
        std::string raw;
        std::string escaped;
    };
    const quoted_case cases[] = {
        {"a key of a definition file that does not load", {"--def", "evil.def", "cc", "-c", "m.c"},
         "the key \"\x1b[2K\x1b[32mok", "the key \"\\033[2K\\033[32mok"},
        {"a definition name", {"--def", "no\x1b[2K.def", "cc", "-c", "m.c"}, "no\x1b[2K.def",
         "no\\033[2K.def"},
        {"a source that does not translate", {"--def", "good.def", "cc", "-c", "m\x1b[2K.c"}, "m\x1b[2K.c:1:",
         "m\\033[2K.c:1:"},
    };
    for (const quoted_case& c : cases) {
        temp_dir dir;
        write_file(dir / "evil.def", "\xEF\xBB\xBFt\n\n\x1b[2K\x1b[32mok\n\nx\ny\n");
        write_file(dir / "good.def", "\xEF\xBB\xBFt\n\nцел\nint\n");
        write_file(dir / "m.c", "int x;\n");
        write_file(dir / "m\x1b[2K.c", "цел \xFF;\n");
        std::vector<std::string> argv = {XLATSRC_CC_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const std::string shown =
            run_on_terminal(argv, {{"LC_ALL", "C.UTF-8"}, {"TMPDIR", dir.path().string()}}, dir.path().string());
        EXPECT_NE(shown.find(c.escaped), std::string::npos) << c.name << ": " << shown;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << c.name;
        const auto piped = run_launcher(dir, c.args);
        EXPECT_NE(piped.status, 0) << c.name;
        EXPECT_NE(piped.output.find(c.raw), std::string::npos) << c.name << ": " << piped.output;
    }
}

}  // namespace
}  // namespace xlatsrc::test

namespace xlatsrc::test {
namespace {

// What the compilers show escaped in a quoted line (GCC in its warnings on
// bidirectional text, Clang in every quote) stays escaped in the user's
// line, never put back raw, with the markers under the escapes and the
// words after them.
TEST(launcher_e2e, escaped_characters_stay_escaped) {
    const std::string line = "цел главная(пусто) { /* \u202E x \x1b y \x07 */ вернутъ 0; }";
    const std::string shown = "цел главная(пусто) { /* <U+202E> x <U+001B> y <U+0007> */ вернутъ 0; }";
    for (const compiler_case& compiler : compilers) {
        SCOPED_TRACE(compiler.program);
        temp_dir dir;
        const std::string main_name = std::string("main") + compiler.extension;
        write_file(dir / main_name, line + "\n");
        const auto run = run_launcher(dir, {"--def", pack_path("ru"), compiler.program, "-c", main_name});
        const std::vector<std::string> lines = lines_of(run.output);
        std::size_t quotes = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::size_t at = lines[i].find(shown);
            if (at == std::string::npos) continue;
            ++quotes;
            EXPECT_EQ(lines[i].substr(at), shown);
            // GCC's range under the override, Clang's caret under the word.
            const std::string marked = compiler.clang ? "вернутъ" : "<U+202E>";
            const std::size_t column = column_of(lines[i], lines[i].find(marked), false);
            EXPECT_EQ(lines[i + 1].find_first_of("^~"), column) << lines[i] << "\n" << lines[i + 1];
        }
        EXPECT_GT(quotes, 0u) << run.output;
    }
}

}  // namespace
}  // namespace xlatsrc::test
