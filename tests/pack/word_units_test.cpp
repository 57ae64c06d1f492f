// The checker's idea of a word is the scanner's: for every unit, the
// program itself replaces a key holding it as one word exactly where
// begins_word and goes_on_word (lexical_rules.hpp) say the unit begins or
// goes on a word.
#include <gtest/gtest.h>

#include "e2e/xlatsrc_run.hpp"
#include "pack/pack_file.hpp"
#include "text/utf16.hpp"
#include "translate/lexical_rules.hpp"

namespace xlatsrc::test {
namespace {

// Units that a line of the definition file or of the source cannot hold
// alone, or that change the scanner's state for the lines after them; none
// is a letter or digit.
bool testable(char16_t unit) {
    return unit != 0 && unit != u'\r' && unit != u'\n' && unit != u'"' && unit != u'\'' && unit != u'/' &&
           !is_surrogate(unit);
}

TEST(word_units, agree_with_the_words_the_program_replaces) {
    const char_classes classes(select_locale("C.UTF-8", {}));
    std::string rules, source;
    std::vector<std::pair<std::string, bool>> lines;  // each rule's value, and whether it must apply
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        if (!testable(unit)) continue;
        const std::string id = std::to_string(static_cast<unsigned>(c));
        // The unit first, and between two letters.
        // (Built by appending: GCC 12 misreads literal + string at -O3.)
        std::u16string first(1, unit), inside(1, u'ж');
        first += u"жы";
        inside += unit;
        inside += u'ж';
        rules += utf8_of(first) + "\nfirst" + id + "\n" + utf8_of(inside) + "\ninside" + id + "\n";
        source += utf8_of(first) + "\n" + utf8_of(inside) + "\n";
        lines.emplace_back("first" + id, begins_word(unit, classes));
        lines.emplace_back("inside" + id, goes_on_word(unit, classes));
    }
    temp_dir dir;
    write_file(dir / "units.def", "\xEF\xBB\xBFT\n\n" + rules);
    write_file(dir / "units.c", source);
    ASSERT_EQ(run_xlatsrc(dir, {"units.c", "out.c", dir / "units.def"}).status, 0);
    const std::string output = read_file(dir / "out.c");
    std::size_t start = 0;
    for (const auto& [value, applies] : lines) {
        const std::size_t end = output.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(output.substr(start, end - start) == value, applies) << value;
        start = end + 1;
    }
}

}  // namespace
}  // namespace xlatsrc::test
