// The diagnostic mapper on compiler output written out here: the quotation
// marks of every message catalogue, colour inside them, and text that only
// looks like a location or a word of the translation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/diagnostic_mapper.hpp"
#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

// One file of the user's in a pack's language, translated into a mirror of
// the test's own directory.
struct translated_source {
    temp_dir dir;
    definition rules;
    mirror_tree mirror;
    std::string source;

    translated_source(const std::string& pack, const std::string& name, std::string_view text)
        : rules(pack_path(pack), {"C.UTF-8", &utf8_encoding()}, {"C.UTF-8", 0}, ""),
          mirror(made_mirror(dir), rules, {dir.path().string()}), source(dir / name) {
        write_file(dir / name, text);
        mirror.translate(source, {}, {});
    }

    static std::string made_mirror(const temp_dir& dir) {
        std::filesystem::create_directory(dir.path() / "mirror");
        return (dir.path() / "mirror").string();
    }
};

struct quoting_case {
    const char* name;
    std::string printed;   // by the compiler, after the mirror's "DIR/main.c:1:22: error: "
    std::string expected;  // after "DIR/main.c:1:22: error: "
};

TEST(diagnostic_mapper, maps_words_inside_every_kind_of_quotes) {
    translated_source translated("ru", "main.c", "цел главная(пусто) { вернутъ 0; }\n");
    auto& [dir, rules, mirror, source] = translated;
    const std::string location = mirror.mirror_of(source) + ":1:22: error: ";
    const quoting_case cases[] = {
        {"typographic", "‘vernutjj’ undeclared", "‘вернутъ’ undeclared"},
        {"guillemets", "«vernutjj» не описан", "«вернутъ» не описан"},
        {"german", "„vernutjj“ nicht deklariert", "„вернутъ“ nicht deklariert"},
        {"english_double", "“vernutjj” undeclared", "“вернутъ” undeclared"},
        {"german_catalogue", "»vernutjj« nicht deklariert", "»вернутъ« nicht deklariert"},
        {"french_catalogue", "«\u00A0vernutjj\u00A0» non déclaré", "«\u00A0вернутъ\u00A0» non déclaré"},
        {"french_narrow_space", "«\u202Fvernutjj\u202F» non déclaré", "«\u202Fвернутъ\u202F» non déclaré"},
        {"swedish_catalogue", "”vernutjj” odeklarerad", "”вернутъ” odeklarerad"},
        {"vietnamese_catalogue", "“vernutjj“ undeclared", "“вернутъ“ undeclared"},
        {"vietnamese_twice", "“vernutjj“ and “int“", "“вернутъ“ and “цел“"},
        {"corner_brackets", "「vernutjj」undeclared", "「вернутъ」undeclared"},
        // The file's name holds a translated word, but a path is no word.
        {"quoted_path", "failed to distribute '" + mirror.mirror_of(source) + "', running locally",
         "failed to distribute '" + source + "', running locally"},
        {"ascii", "'vernutjj' undeclared", "'вернутъ' undeclared"},
        {"several_words", "‘int main(void)’ and ‘int’", "‘цел главная(пусто)’ and ‘цел’"},
        {"coloured", "‘\x1b[01m\x1b[Kvernutjj\x1b[m\x1b[K’ undeclared", "‘\x1b[01m\x1b[Kвернутъ\x1b[m\x1b[K’ undeclared"},
        // Outside quotes the compiler's own words stay, even where they spell a translation.
        {"prose", "int vernutjj is unknown", "int vernutjj is unknown"},
        {"apostrophe", "it's 'vernutjj'", "it's 'вернутъ'"},
        {"unmatched_quote", "a ‘ alone, then 'vernutjj'", "a ‘ alone, then 'вернутъ'"},
    };
    for (const quoting_case& c : cases) {
        diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
        EXPECT_EQ(mapper.map(location + c.printed + "\n"), source + ":1:22: error: " + c.expected + "\n") << c.name;
    }
}

// A line of a megabyte of marks that close nothing (once minutes of work)
// is mapped as a short one is.
// A keyword in quotes names a type or a token: the user's word only where
// the user wrote it on the diagnostic's line. A function is the user's
// wherever it is named; a word the compiler suggests is the pack's.
TEST(diagnostic_mapper, maps_words_where_the_user_wrote_them) {
    translated_source translated("ru", "main.c", "цел главная(пусто) {\n\tвернуть \"а\" + 1;\n}\n");
    auto& [dir, rules, mirror, source] = translated;
    const std::string m = mirror.mirror_of(source);
    const quoting_case cases[] = {
        {"keyword_elsewhere", m + ":2:13: warning: adding 'int' to a string",
         source + ":2:21: warning: adding 'int' to a string"},
        {"keyword_on_the_line", m + ":1:5: error: 'int' here", source + ":1:8: error: 'цел' here"},
        {"function_elsewhere", m + ":2:2: error: in 'main'", source + ":2:2: error: in 'главная'"},
        {"suggestion", m + ":2:2: error: 'vektr' unknown; did you mean 'vector'?",
         source + ":2:2: error: 'vektr' unknown; did you mean 'вектор'?"},
        {"suggested_keyword", m + ":2:2: error: did you mean 'int'?", source + ":2:2: error: did you mean 'цел'?"},
    };
    for (const quoting_case& c : cases) {
        diagnostic_mapper mapper(mirror, rules, diagnostic_style{compiler_family::clang, {true, 8}, 1});
        EXPECT_EQ(mapper.map(c.printed + "\n"), c.expected + "\n") << c.name;
    }
    // The fix-it under a quoted line is the pack's word.
    diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
    EXPECT_EQ(mapper.map(m + ":2:9: error: 'x' unknown; did you mean 'vector'?\n"
                             "    2 |         return \"а\" + 1;\n"
                             "      |                ^~~\n"
                             "      |                vector\n"),
              source + ":2:9: error: 'x' unknown; did you mean 'вектор'?\n"
                       "    2 |         вернуть \"а\" + 1;\n"
                       "      |                 ^~~\n"
                       "      |                 вектор\n");
}

// GCC's labels under a range are the user's words, each label whole and
// under its range, counted in columns, not bytes; so is a template's context.
TEST(diagnostic_mapper, maps_range_labels_and_template_context) {
    translated_source translated("ru", "main.cpp", "struct с { цел п; };\nцел главная() {\n\tс а;\n\tконст сим *б = \"x\";\n"
                                 "\tвернуть а + б;\n}\n");
    auto& [dir, rules, mirror, source] = translated;
    const std::string m = mirror.mirror_of(source);
    diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
    EXPECT_EQ(mapper.map(m + ":5:18: error: no match for ‘operator+’ (operand types are ‘s’ and ‘const char*’)\n"
                             "    5 |         return a + b;\n"
                             "      |                ~ ^ ~\n"
                             "      |                |   |\n"
                             "      |                s   const char*\n"
                             "note: in ‘f’ [with s = int]\n"),
              source + ":5:19: error: no match for ‘operator+’ (operand types are ‘с’ and ‘конст сим*’)\n"
                       "    5 |         вернуть а + б;\n"
                       "      |                 ~ ^ ~\n"
                       "      |                 |   |\n"
                       "      |                 с   конст сим*\n"
                       "note: in ‘f’ [with с = цел]\n");
}

// A label holding what is left of a colour code once the code is taken
// out (an escape, then the rest of one) keeps its bytes, the colour code
// among them, and no place of the line is read past its end (a campaign's
// finding, under the address sanitizer).
TEST(diagnostic_mapper, a_label_that_reads_as_colour_twice_is_kept) {
    translated_source translated("ru", "main.cpp", "цел главная() {\n\tвернуть 0;\n}\n");
    auto& [dir, rules, mirror, source] = translated;
    diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
    const std::string mapped = mapper.map(mirror.mirror_of(source) + ":2:9: error: x\n"
                                          "    2 |         return 0;\n"
                                          "      |         ~~~~~~\n"
                                          "      |         lya\x1b\x1b[m[K = imya\n");
    const std::string label = mapped.substr(mapped.rfind("      |"));
    EXPECT_NE(label.find("lya\x1b[K"), std::string::npos) << mapped;
    EXPECT_NE(label.find("\x1b[m"), std::string::npos) << mapped;
}

// An identifier that the scanner translates in parts, its words joined by
// underscores, is the user's identifier whole.
TEST(diagnostic_mapper, maps_identifiers_translated_in_parts) {
    translated_source translated("de", "main.c", "ganz größe_x = anzahl_schüler + feld_anzahl + _größe;\n");
    auto& [dir, rules, mirror, source] = translated;
    const quoting_case cases[] = {
        {"word_first", "'size_x' undeclared", "'größe_x' undeclared"},
        {"word_last", "‘anzahl_schueler’ undeclared", "‘anzahl_schüler’ undeclared"},
        {"unchanged_last", "‘array_anzahl’ undeclared", "‘feld_anzahl’ undeclared"},
        {"underscore_first", "‘_size’ undeclared", "‘_größe’ undeclared"},
        {"in_an_expression", "‘size_x + anzahl_schueler’", "‘größe_x + anzahl_schüler’"},
    };
    for (const quoting_case& c : cases) {
        diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
        EXPECT_EQ(mapper.map(mirror.mirror_of(source) + ":1:6: error: " + c.printed + "\n"),
                  source + ":1:6: error: " + c.expected + "\n")
            << c.name;
    }
}

// Clang's source ranges after a location, its parseable fix-its and its
// vi and msvc forms of a location are in the user's lines and byte columns,
// the end of a range after the user's word.
TEST(diagnostic_mapper, maps_source_ranges_and_parseable_fixits) {
    translated_source translated("ru", "main.c", "цел главная(пусто) { вернутъ 0; }\n");
    auto& [dir, rules, mirror, source] = translated;
    const std::string printed = mirror.mirror_of(source);
    const quoting_case cases[] = {
        {"range_info", printed + ":1:18:{1:18-1:26}: error: x", source + ":1:37:{1:37-1:51}: error: x"},
        {"two_ranges", printed + ":1:18:{1:1-1:4}{1:18-1:26}: error: x",
         source + ":1:37:{1:1-1:7}{1:37-1:51}: error: x"},
        {"vi", printed + " +1:18: error: 'vernutjj'", source + " +1:37: error: 'вернутъ'"},
        {"msvc", printed + "(1,18): error: 'vernutjj'", source + "(1,37): error: 'вернутъ'"},
        {"msvc_line", printed + "(1): error: x", source + "(1): error: x"},
        {"fixit", "fix-it:\"" + printed + "\":{1:18-1:26}:\"return\"",
         "fix-it:\"" + source + "\":{1:37-1:51}:\"return\""},
    };
    const diagnostic_style clang{compiler_family::clang, {true, 8}, 1};
    for (const quoting_case& c : cases) {
        diagnostic_mapper mapper(mirror, rules, clang);
        EXPECT_EQ(mapper.map(c.printed + "\n"), c.expected + "\n") << c.name;
    }
}

// Clang quotes a window of a line longer than -fmessage-length: the user's
// part of the line in it, the caret under the user's word in that window.
TEST(diagnostic_mapper, maps_a_window_on_a_long_line) {
    translated_source translated("ru", "main.c", "цел главная(пусто) { вернутъ 0; }\n");
    auto& [dir, rules, mirror, source] = translated;
    diagnostic_mapper mapper(mirror, rules, diagnostic_style{compiler_family::clang, {true, 8}, 1});
    EXPECT_EQ(mapper.map(mirror.mirror_of(source) + ":1:18: error: x\n"
                                                    "    1 |   ...(void) { vernutjj 0...\n"
                                                    "      |               ^\n"),
              source + ":1:37: error: x\n"
                       "    1 |   ...(пусто) { вернутъ 0...\n"
                       "      |                ^\n");
}

// GCC's JSON and Clang's SARIF: every path, line, column of each kind, range,
// message and fix-it in the user's terms, each message at its own location.
TEST(diagnostic_mapper, maps_machine_readable_diagnostics) {
    const std::string text = "цел главная(пусто) { вернутъ 0; }\n";
    translated_source translated("ru", "main.c", text);
    auto& [dir, rules, mirror, source] = translated;
    const std::string m = mirror.mirror_of(source);
    const auto at = [](const std::string& file, int bytes, int display) {
        return "{\"byte-column\": " + std::to_string(bytes) + ", \"display-column\": " + std::to_string(display) +
               ", \"line\": 1, \"file\": \"" + file + "\", \"column\": " + std::to_string(display) + "}";
    };
    const std::string gcc_printed =
        "[{\"kind\": \"error\", \"column-origin\": 1, \"children\": [{\"kind\": \"note\", \"locations\": [{\"caret\": " +
        at(m, 5, 5) + "}], \"message\": \"in ‘main’\"}], \"locations\": [{\"caret\": " + at(m, 18, 18) +
        ", \"finish\": " + at(m, 25, 25) + "}], \"fixits\": [{\"start\": " + at(m, 18, 18) + ", \"next\": " +
        at(m, 26, 26) + ", \"string\": \"vernutjj\"}], \"message\": \"‘vernutjj’ undeclared\"}]";
    const std::string gcc_expected =
        "[{\"kind\": \"error\", \"column-origin\": 1, \"children\": [{\"kind\": \"note\", \"locations\": [{\"caret\": " +
        at(source, 8, 5) + "}], \"message\": \"in ‘главная’\"}], \"locations\": [{\"caret\": " + at(source, 37, 22) +
        ", \"finish\": " + at(source, 50, 28) + "}], \"fixits\": [{\"start\": " + at(source, 37, 22) +
        ", \"next\": " + at(source, 51, 29) + ", \"string\": \"вернутъ\"}], \"message\": \"‘вернутъ’ undeclared\"}]";
    const auto sarif = [](const std::string& uri, std::size_t length, int start, int end, const char* word) {
        return "{\"runs\":[{\"artifacts\":[{\"length\":" + std::to_string(length) + ",\"location\":{\"index\":0,\"uri\":\"" +
               uri + "\"}}],\"results\":[{\"level\":\"error\",\"locations\":[{\"physicalLocation\":{\"artifactLocation\":"
               "{\"index\":0,\"uri\":\"" + uri + "\"},\"region\":{\"endColumn\":" + std::to_string(end) +
               ",\"startColumn\":" + std::to_string(start) + ",\"startLine\":1}}}],\"message\":{\"text\":"
               "\"use of undeclared identifier '" + word + "'\"}}]}]}";
    };
    const struct {
        const char* name;
        std::string printed, expected;
    } cases[] = {
        {"gcc_json", gcc_printed, gcc_expected},
        {"sarif", sarif("file://" + m, mirror.files().begin()->second->output.size(), 18, 26, "vernutjj"),
         sarif("file://" + source, text.size(), 22, 29, "вернутъ")},
        {"not_json", "[" + m + ":1:18]", "[" + source + ":1:22]"},
    };
    for (const auto& c : cases) {
        diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
        EXPECT_EQ(mapper.map(c.printed + "\n"), c.expected + "\n") << c.name;
    }
}

TEST(diagnostic_mapper, maps_a_long_line_of_unmatched_quotes) {
    translated_source translated("ru", "main.c", "цел главная(пусто) { вернутъ 0; }\n");
    auto& [dir, rules, mirror, source] = translated;
    std::string marks;
    while (marks.size() < 1000000) marks += "‘«„";
    diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
    EXPECT_EQ(mapper.map(mirror.mirror_of(source) + ":1:22: error: " + marks + " 'vernutjj'\n"),
              source + ":1:22: error: " + marks + " 'вернутъ'\n");
}


// The compiler's output fed in pieces of any size is mapped as the whole
// text is; a line too long to hold passes as it is, and the lines after it
// are mapped again.
TEST(diagnostic_mapper, maps_the_output_as_it_comes) {
    translated_source translated("ru", "main.c", "цел главная(пусто) { вернутъ 0; }\n");
    auto& [dir, rules, mirror, source] = translated;
    const std::string printed = mirror.mirror_of(source) + ":1:22: error: ‘vernutjj’ undeclared\n";
    const std::string mapped = source + ":1:22: error: ‘вернутъ’ undeclared\n";
    const std::string quoted = "    1 | int main(void) { vernutjj 0; }\n      |                  ^~~~~~~~\n";
    const std::string too_long = printed.substr(0, printed.size() - 1) +
                                 std::string(diagnostic_mapper::longest_line, ' ') + "\n";
    const struct {
        const char* name;
        std::string text, expected;
    } cases[] = {
        {"quoted", printed + quoted + printed + "no newline at the end",
         mapped + "    1 | цел главная(пусто) { вернутъ 0; }\n      |                      ^~~~~~~\n" + mapped +
             "no newline at the end"},
        {"too_long", printed + too_long + printed, mapped + too_long + mapped},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 14, c.text.size()}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            diagnostic_mapper mapper(mirror, rules, diagnostic_style{});
            std::string out;
            for (std::size_t at = 0; at < c.text.size(); at += piece)
                mapper.feed(std::string_view(c.text).substr(at, piece), out);
            mapper.finish(out);
            EXPECT_TRUE(out == c.expected) << out.substr(0, 400);
        }
    }
}

}  // namespace
}  // namespace xlatsrc::test
