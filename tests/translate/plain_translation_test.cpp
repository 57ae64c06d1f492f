// The word trace of the plain translation: every word of the source text,
// where it stood and where its translation went, and nothing from comments
// or literals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/rule_index.hpp"
#include "text/utf8.hpp"
#include "translate/plain_translation.hpp"

namespace xlatsrc {
namespace {

struct expected_word {
    std::u16string spelling;
    std::string translation;
};

TEST(plain_translation, traces_each_word_of_the_source_text) {
    const char_table chars = {{u'ц', "c"}, {u'е', "e"}, {u'л', "l"}, {u'ж', "zh"}};
    const word_table words = {{u"цел", "int"}, {u"вернуть", "return"}};
    const rule_index rules(chars, words);
    const narrow_encoder encoder(utf8_encoding());
    const char_classes classes(locale_info{"C.UTF-8", &utf8_encoding()});
    // Words of every kind: a word rule's, letters spelled by character
    // rules, one left as it is, a directive; none in the comment or literals.
    const std::string input = "#if x\n\tцел жеж = 1; /* цел */ \"цел\" 'ц' вернуть жеж;\n";
    word_trace trace;
    const auto output = plain_translation(utf8_encoding(), input, rules, encoder, classes, &trace);
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, "#if x\n\tint zhezh = 1; /* цел */ \"цел\" 'ц' return zhezh;\n ");
    const std::vector<expected_word> expected = {{u"#if", "#if"}, {u"x", "x"},          {u"цел", "int"},
                                                 {u"жеж", "zhezh"}, {u"вернуть", "return"}, {u"жеж", "zhezh"}};
    ASSERT_EQ(trace.words.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const traced_word& word = trace.words[i];
        EXPECT_EQ(trace.spelling(word), expected[i].spelling) << i;
        EXPECT_EQ(output->substr(word.output_offset, word.output_size), expected[i].translation) << i;
    }
    // Between words, each unit is itself in the output encoding.
    std::size_t unit = 0, byte = 0;
    for (const traced_word& word : trace.words) {
        std::string between;
        for (std::size_t i = unit; i < word.input_offset; ++i) encoder.append_unit(trace.input[i], between);
        EXPECT_EQ(output->substr(byte, between.size()), between);
        unit = word.input_offset + word.input_size;
        byte = word.output_offset + word.output_size;
    }
}

TEST(plain_translation, gives_nothing_for_input_that_is_no_text) {
    const rule_index rules({}, {});
    const narrow_encoder encoder(utf8_encoding());
    const char_classes classes(locale_info{"C.UTF-8", &utf8_encoding()});
    for (const std::string input : {"int \xFF;", "int x; \xD0"})
        EXPECT_FALSE(plain_translation(utf8_encoding(), input, rules, encoder, classes)) << input;
}

}  // namespace
}  // namespace xlatsrc
