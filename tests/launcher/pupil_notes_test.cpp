// The notes that xlatsrc-cc adds after a compiler's error in the pupil's
// own terms, at the pupil's place, in the language of the message catalogue
// that the environment chooses (as the compiler's own messages are chosen).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

// A reproduction of the second pack review, kept among the fixtures.
std::string reproduction(const std::string& name) {
    std::ifstream in(source_dir() / "tests" / "fixtures" / "notes" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct note_case {
    const char* name;
    const char* pack;
    std::string source;
    std::string place;                         // of the note, "prog.c:LINE:COLUMN"
    std::map<std::string, std::string> notes;  // by LANGUAGE
};

void PrintTo(const note_case& c, std::ostream* os) { *os << c.name; }

const note_case note_cases[] = {
    {"a_letter_left_out", "de", "ganzzahl hauptprogramm(leer) {\n    zurükgeben 0;\n}\n", "prog.c:2:5",
     {{"C", "did you mean ‘zurückgeben’ (return)?"},
      {"de", "meintest du »zurückgeben« (return)?"},
      {"ru", "возможно, имелось в виду «zurückgeben» (return)?"}}},
    {"typed_without_its_marks", "de", "ganzzahl hauptprogramm(leer) {\n    ganzzahl x = 0;\n    zuruckgeben x;\n}\n",
     "prog.c:3:5", {{"C", "did you mean ‘zurückgeben’ (return)?"}}},
    {"a_keyword_as_a_name", "de", "ganzzahl hauptprogramm(leer) {\n    ganzzahl fall = 1;\n    zurückgeben 0;\n}\n",
     "prog.c:2:14",
     {{"C", "‘fall’ is the keyword ‘case’ in de.def: choose another name"},
      {"de", "»fall« ist in de.def das Schlüsselwort »case«: wähle einen anderen Namen"},
      {"ru", "«fall» — ключевое слово «case» в de.def: выберите другое имя"}}},
    {"a_function_named_as_a_library_key", "it", reproduction("it_stampa.c"), "prog.c:2:7",
     {{"C", "‘stampa’ is ‘printf’ in it.def: choose another name"},
      {"de", "»stampa« ist in it.def »printf«: wähle einen anderen Namen"},
      {"ru", "«stampa» — это «printf» в it.def: выберите другое имя"}}},
    {"an_ascii_apostrophe_in_a_name", "be", reproduction("be_ap.c"), "prog.c:1:9",
     {{"C", "this ' opens a character literal: in a name, type the letter ‘ʼ’ (U+02BC), which be.def takes"},
      {"de", "dieses ' beginnt eine Zeichenkonstante: schreibe in einem Namen den Buchstaben »ʼ« (U+02BC), den "
             "be.def dafür nimmt"},
      {"ru", "этот знак ' открывает символьную константу: в имени пишите букву «ʼ» (U+02BC), которую "
             "принимает be.def"}}},
};

class pupil_notes_e2e : public ::testing::TestWithParam<note_case> {};

TEST_P(pupil_notes_e2e, follow_the_error_at_its_place_in_the_catalogues_language) {
    const note_case& c = GetParam();
    ASSERT_FALSE(c.source.empty()) << "the reproduction is missing";
    for (const auto& [language, note] : c.notes) {
        temp_dir dir;
        write_file(dir / "prog.c", c.source);
        const auto run = run_launcher(dir, {"--def", pack_path(c.pack), "gcc", "-fsyntax-only", "prog.c"}, "C.UTF-8",
                                      {{"LANGUAGE", language}});
        EXPECT_NE(run.status, 0) << run.output;
        const std::string line = c.place + ": note: " + note + "\n";
        const std::size_t at = run.output.find(line);
        ASSERT_NE(at, std::string::npos) << language << ":\n" << run.output;
        EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "repeated:\n" << run.output;
        // After the compiler's diagnostic at that place.
        EXPECT_LT(run.output.find(c.place + ": "), at) << run.output;
        // The launcher's own closing note speaks the same language.
        const std::map<std::string, std::string> closing = {
            {"C", "the sources were read with " + pack_path(c.pack) + " (named by --def)"},
            {"de", "die Quellen wurden mit " + pack_path(c.pack) + " gelesen (angegeben mit --def)"},
            {"ru", "исходные файлы прочитаны с " + pack_path(c.pack) + " (указан через --def)"}};
        EXPECT_NE(run.output.find("xlatsrc-cc: note: " + closing.at(language) + "\n"), std::string::npos)
            << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, pupil_notes_e2e, ::testing::ValuesIn(note_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Of the words the compiler reports, only the mistyped one gets a note: not
// a name the pupil declares as any other, nor a key written where it belongs.
TEST(pupil_notes_e2e, leave_the_pupils_own_names_and_rightly_used_keys_alone) {
    temp_dir dir;
    write_file(dir / "prog.c",
               "ganzzahl hauptprogramm(leer) {\n    ganzzahl zurükgeben = 1;\n    zurükgeben();\n"
               "    fall 1: zurückgebn 0;\n}\n");
    const auto run = run_launcher(dir, {"--def", pack_path("de"), "gcc", "-fsyntax-only", "prog.c"}, "C.UTF-8",
                                  {{"LANGUAGE", "C"}});
    EXPECT_NE(run.output.find("prog.c:3:5: error:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("prog.c:4:5: error:"), std::string::npos) << run.output;
    const std::size_t note = run.output.find(": note: did you mean");
    EXPECT_EQ(note, run.output.find("prog.c:4:13: note: did you mean ‘zurückgeben’ (return)?\n") + 11)
        << run.output;
    EXPECT_EQ(run.output.find(": note: did you mean", note + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("choose another name"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace xlatsrc::test
