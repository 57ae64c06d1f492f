// What xlatsrc and xlatsrc-cc say of an input or a definition file they
// cannot take as it is, in the language that LANGUAGE chooses from the built
// catalogues; in the C locale, which LANGUAGE does not override, in English.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"
#include "launcher/launcher_test_support.hpp"

namespace xlatsrc::test {
namespace {

const std::string unreadable_source = "int x;\n/* \xFF */\n";
const std::string missing_value = definition_text("", {{"x", "y"}}) + "zz";

// One input with the language, the locale and the end of the line that both programs must print
// about it. A row blames either in.c or d.def, and the file field selects which line of the output
// is compared.
struct line_case {
    const char* name;
    const char* language;    // LANGUAGE
    const char* locale;      // LC_ALL
    std::string definition;  // d.def; in.c is unreadable_source
    const char* file;        // the file that the line names
    std::string said;        // the end of the line, after ": "
    const char* note;        // xlatsrc-cc's note after it; null: none
};

void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

// Lets a row reach the reading of in.c, with nothing to report about d.def itself.
const std::string good_definition = definition_text("", {{"x", "y"}});

// The rows copy the definition strings while the table is initialized, so those constants must
// stay above it. The rows with the C locale set LANGUAGE to de and still expect English.
const line_case line_cases[] = {
    {"unreadable_in_german", "de", "C.UTF-8", good_definition, "in.c",
     "Byte-Position 10: das Byte FF ist kein Zeichen in UTF-8 (die Locale LC_ALL=C.UTF-8); die Datei ist "
     "vielleicht in einer Codepage gespeichert: nenne sie, zum Beispiel LC_ALL=ru_RU.CP1251, oder wandle die "
     "Datei in UTF-8 um",
     "xlatsrc-cc --locale NAME liest die Quellen in der Kodierung einer anderen Locale"},
    {"unreadable_in_russian", "ru", "ru_RU.UTF-8", good_definition, "in.c",
     "смещение 10 (в байтах): байт FF не является символом в UTF-8 (локаль LC_ALL=ru_RU.UTF-8); возможно, файл "
     "сохранён в кодовой странице: укажите её, например LC_ALL=ru_RU.CP1251, или преобразуйте файл в UTF-8",
     "xlatsrc-cc --locale NAME читает исходные файлы в кодировке другой локали"},
    {"c_locale_reading_stays_english", "de", "C", good_definition, "in.c",
     "the input holds bytes above 0x7F (the first FF), read in the C locale (LC_ALL=C), where they are no "
     "letters: the words that hold them are not translated; set LC_ALL to the encoding the file is saved in, "
     "for example LC_ALL=C.UTF-8",
     nullptr},
    {"definition_in_german", "de", "C.UTF-8", missing_value, "d.def",
     "der Schlüssel »zz« in Zeile 5 hat vor dem Ende der Datei keine Wertzeile: schreibe den Wert in die "
     "nächste Zeile",
     nullptr},
    {"definition_in_russian", "ru", "ru_RU.UTF-8", missing_value, "d.def",
     "у ключа «zz» в строке 5 нет строки значения до конца файла: допишите значение на следующей строке",
     nullptr},
    {"c_locale_definition_stays_english", "de", "C", missing_value, "d.def",
     "the key \"zz\" on line 5 has no value line before the end of the file: add the value on the next line",
     nullptr},
};

// The first line of `output` that names `file` ("in.c:", "/tmp/…/d.def:").
std::string line_naming(const std::string& output, const std::string& file) {
    const auto at = output.find(file + ":");
    // The whole output goes into the returned text, so the failed comparison in the test shows
    // what was printed.
    if (at == std::string::npos) return "(none in: " + output + ")";
    const auto begin = output.rfind('\n', at);
    const auto from = begin == std::string::npos ? 0 : begin + 1;
    // For "a\nxlatsrc: in.c: m\n" and "in.c", the match is at 11 and the newline before it at 1,
    // so the line runs from 2 up to the newline at 18. If the last line has no newline, the count
    // is huge and substr stops at the end of the text.
    return output.substr(from, output.find('\n', at) - from);
}

class translated_lines : public ::testing::TestWithParam<line_case> {};

TEST_P(translated_lines, speak_the_chosen_language) {
    const line_case& c = GetParam();
    temp_dir dir;
    write_file(dir / "in.c", unreadable_source);
    write_file(dir / "d.def", c.definition);
    process_options options = xlatsrc_options(dir, c.locale);
    // LANGUAGE is added to the options directly, while the launcher below takes it as an extra
    // argument.
    options.environment.emplace_back("LANGUAGE", c.language);
    // Only the end is compared, since what stands before it may differ between the two programs.
    const std::string ending = ": " + c.said;
    const std::string translated = line_naming(run_xlatsrc({"in.c", "out.c", dir / "d.def"}, options).errors, c.file);
    EXPECT_TRUE(translated.ends_with(ending)) << translated;

    const auto compiled = run_launcher(dir, {"--def", dir / "d.def", "gcc", "-fsyntax-only", "in.c"}, c.locale,
                                       {{"LANGUAGE", c.language}});
    // The output also holds the compiler's messages, so the launcher's line must be the first that
    // names the file.
    const std::string launched = line_naming(compiled.output, c.file);
    EXPECT_TRUE(launched.ends_with(ending)) << launched;
    // A null note only skips this check; it does not assert that no note is printed.
    if (c.note != nullptr) {
        EXPECT_NE(compiled.output.find(": note: " + std::string(c.note) + "\n"), std::string::npos) << compiled.output;
    }
}

// The name field becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, translated_lines, ::testing::ValuesIn(line_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc::test
