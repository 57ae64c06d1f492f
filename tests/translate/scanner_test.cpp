#include "translate/scanner.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tables/rules.hpp"
#include "text/unreadable_text.hpp"
#include "translate/scan_output.hpp"
#include "translate/plain_translation.hpp"

namespace xlatsrc {
namespace {

using namespace std::string_literals;

const locale_info utf8_locale{"C.UTF-8", &utf8_encoding()};

// Translates UTF-8 `input` with the rules, writing in `output_locale`'s
// encoding, with the kernels of `level`.
std::string translate_at(vector_level level, std::string_view input, const char_table& chars,
                         const word_table& words, const locale_info& output_locale = utf8_locale) {
    memory_source source(input);
    memory_sink sink;
    const narrow_encoder encoder(*output_locale.enc);
    scan_source(source, utf8_encoding(), sink, rule_index(chars, words), char_classes(output_locale),
                encoder, level);
    return sink.bytes();
}

// Every test of the scanner runs at each vector level that the processor has.
const std::vector<vector_level> levels = levels_up_to(processor_vector_level());
std::string level_name(const testing::TestParamInfo<vector_level>& info) { return std::string(name_of(info.param)); }

class scanning : public testing::TestWithParam<vector_level> {
protected:
    std::string translate(std::string_view input, const char_table& chars, const word_table& words,
                          const locale_info& output_locale = utf8_locale) const {
        return translate_at(GetParam(), input, chars, words, output_locale);
    }
};
INSTANTIATE_TEST_SUITE_P(levels, scanning, testing::ValuesIn(levels), level_name);

const char_table worked_example_chars = {
    {u'ч', "ch"}, {u'и', "i"}, {u'с', "s"}, {u'л', "l"}, {u'о', "o"}};
const word_table worked_example_words = {{u"цел", "int"}, {u"#включить", "#include"}, {u"#ошибка", "#error"}};

struct scan_case {
    const char* name;
    std::string input;
    std::string output;
};

const scan_case scan_cases[] = {
    {"worked_example", "цел число_1 = 0; /* число */", "int chislo_1 = 0; /* число */ "},
    {"empty_input", "", " "},
    {"word_cut_by_the_end", "число", "chislo "},
    {"crlf_kept", "цел\r\nцел\r\n", "int\r\nint\r\n "},
    {"block_comment_many_stars", "/* цел **/цел", "/* цел **/int "},
    {"slash_star_slash_opens_only", "/*/ цел */цел", "/*/ цел */int "},
    {"slash_then_quote", "/\"цел\"цел", "/\"цел\"int "},
    {"slash_then_letter", "a/цел", "a/int "},
    {"unclosed_block_comment", "/* цел", "/* цел "},
    {"line_comment_ends_at_lf", "// цел\nцел", "// цел\nint "},
    {"line_comment_ends_at_cr", "// цел\rцел", "// цел\rint "},
    {"backslash_continues_a_line_comment", "// цел \\\nцел\nцел", "// цел \\\nцел\nint "},
    {"backslash_continues_a_line_comment_over_crlf", "// цел \\\r\nцел\r\nцел", "// цел \\\r\nцел\r\nint "},
    {"backslash_before_other_text_continues_no_line_comment", "// \\ цел \\\\x\nцел", "// \\ цел \\\\x\nint "},
    {"escaped_quote_stays_in_string", "\"\\\"цел\" цел", "\"\\\"цел\" int "},
    {"string_ends_after_two_backslashes", "\"\\\\\"цел", "\"\\\\\"int "},
    {"char_literal_with_escaped_apostrophe", "'\\'' цел", "'\\'' int "},
    {"quote_inside_char_and_apostrophe_inside_string", "'\"' цел \"'\" цел", "'\"' int \"'\" int "},
    {"comment_openers_inside_literals", "\"/*\" цел '//' цел", "\"/*\" int '//' int "},
    {"string_ends_at_a_line_end", "\"цел\nцел\" цел", "\"цел\nint\" цел "},
    {"char_literal_ends_at_a_line_end", "'цел\nцел", "'цел\nint "},
    {"backslash_takes_a_crlf", "\"\\\r\nцел\" цел", "\"\\\r\nцел\" int "},
    {"digit_separators", "1'000 0xFF'FF'AB 0b1010'1010ull 1'000.5 .5'0 цел", "1'000 0xFF'FF'AB 0b1010'1010ull 1'000.5 .5'0 int "},
    {"apostrophe_after_a_number_before_a_blank_opens_a_literal", "1' цел'", "1' цел' "},
    {"apostrophe_after_a_word_opens_a_literal", "u8'с' L'с' цел'с' цел", "u8'с' L'с' int'с' int "},
    {"raw_string", "R\"(цел\"цел)\" цел", "R\"(цел\"цел)\" int "},
    {"raw_string_with_delimiter", "R\"x(цел)\"цел)x\"цел", "R\"x(цел)\"цел)x\"int "},
    {"raw_string_prefixes", "u8R\"(\")\" uR\"(\")\" UR\"(\")\" LR\"(\n\"цел\n)\" цел",
     "u8R\"(\")\" uR\"(\")\" UR\"(\")\" LR\"(\n\"цел\n)\" int "},
    {"raw_string_holds_no_escapes", "R\"(\\)\"цел", "R\"(\\)\"int "},
    {"r_inside_a_word_opens_no_raw_string", "xR\"(\"цел)\"", "xR\"(\"int)\" "},
    {"bad_raw_delimiter_is_a_string", "R\"a b(\"цел", "R\"a b(\"int "},
    {"number_sign_before_a_parameter", "#цел с##цел", "#int s##int "},
    {"spaced_directive", "#  включить <с.h>\n\t# \tвключить\n", "#  include <s.h>\n\t# \tinclude\n "},
    {"number_sign_inside_a_line_is_no_directive", "с # включить", "s # вкlюchiть "},
    {"error_text_is_left_as_written", "#ошибка цел It's \\\nцел\nцел", "#error цел It's \\\nцел\nint "},
    {"spaced_error_text_is_left_as_written", " # ошибка цел\nцел", " # error цел\nint "},
    {"error_text_without_a_rule_is_left_as_written", "#error цел\n#  warning цел\nцел", "#error цел\n#  warning цел\nint "},
    {"backslash_takes_a_line_end", "\"\\\nцел\" цел", "\"\\\nцел\" int "},
    {"prefix_letter_before_literal", "лL\"цел\"", "lL\"цел\" "},
    {"underscore_splits_words", "цел_цел", "int_int "},
    {"digit_begins_no_word", "1цел цел1", "1int цеl1 "},
    {"number_sign_word", "#включить <цел.h>", "#include <int.h> "},
    {"number_sign_space", "# цел", "# int "},
    {"zero_unit_ends_a_word_and_writes_nothing", "цел\0цел"s, "intint "},
    {"zero_unit_inside_comments_and_literals", "/*\0*/цел //\0цел\nцел \"\0\" '\0'"s,
     "/**/int //цел\nint \"\" '' "},
    {"zero_unit_then_slash_stays_in_a_block_comment", "/*\0/цел*/цел"s, "/*/цел*/int "},
    {"dollar_is_no_letter", "$цел", "$int "},
    {"supplementary_in_comment_is_kept_whole", "/* \xF0\x9F\x98\x80 */", "/* \xF0\x9F\x98\x80 */ "},
    {"supplementary_in_code_ends_a_word", "цел\xF0\x9F\x98\x80цел", "int\xF0\x9F\x98\x80int "},
    // Line ends as compilers take them: LF, CR LF and a lone CR, each also
    // after a backslash that splices the line.
    {"lone_cr_ends_a_char_literal", "x = 'a\rцел y;", "x = 'a\rint y; "},
    {"lone_cr_ends_a_string_literal", "\"a\rцел", "\"a\rint "},
    {"lone_cr_begins_a_directive_line", "цел\r# включить\r\t#включить", "int\r# include\r\t#include "},
    {"backslash_lone_cr_splices_a_char_literal", "'\\\r'цел", "'\\\r'int "},
    {"backslash_lone_cr_splices_a_string_literal", "\"\\\r\"цел", "\"\\\r\"int "},
    {"backslash_crlf_splices_a_char_literal", "'\\\r\n'цел", "'\\\r\n'int "},
    {"backslash_lone_cr_continues_a_line_comment", "// \\\rцел\nцел", "// \\\rцел\nint "},
    {"line_end_after_a_spliced_line_comment_ends_it", "// \\\r\rцел", "// \\\r\rint "},
    // A number sign inside a line is a word by itself: `#x` stringizes x,
    // `a##x` pastes it.
    {"number_sign_after_word_is_a_word_of_its_own", "цел#включить", "int#вкlюchiть "},
    {"number_sign_inside_a_line_before_a_word_with_a_rule", "x(#включить) a##включить",
     "x(#вкlюchiть) a##вкlюchiть "},
    {"number_sign_inside_a_line_starts_no_error_text", "x #ошибка цел", "x #oшiбка int "},
    // Numbers are read forwards, however long.
    {"digit_separator_after_a_long_number", "1" + std::string(300, '0') + "'0; цел б;",
     "1" + std::string(300, '0') + "'0; int б; "},
    {"apostrophe_after_a_long_word_opens_a_literal", "x" + std::string(300, '0') + "'цел'",
     "x" + std::string(300, '0') + "'цел' "},
    {"digit_separator_after_a_char_literal", "'a'1'0 цел", "'a'1'0 int "},
    {"digit_separator_after_an_exponent_sign", "1e+f'0 цел", "1e+f'0 int "},
};

void PrintTo(const scan_case& c, std::ostream* os) { *os << c.name; }

class scanning_cases : public testing::TestWithParam<std::tuple<vector_level, scan_case>> {};

TEST_P(scanning_cases, writes_the_expected_bytes) {
    const auto& [level, c] = GetParam();
    EXPECT_EQ(translate_at(level, c.input, worked_example_chars, worked_example_words), c.output);
    // The plain translation, which the fast paths are tested against, by the same rules.
    EXPECT_EQ(plain_translation(utf8_encoding(), c.input, rule_index(worked_example_chars, worked_example_words),
                                narrow_encoder(utf8_encoding()), char_classes(utf8_locale)),
              c.output);
}

TEST_P(scanning, a_quote_at_a_block_boundary_is_read_with_the_character_after_it) {
    for (std::size_t before = scan_read_size - 4; before <= scan_read_size + 1; ++before) {
        const std::string spaces(before, ' ');
        EXPECT_EQ(translate(spaces + "1'0 цел", worked_example_chars, worked_example_words), spaces + "1'0 int ")
            << before;
        EXPECT_EQ(translate(spaces + "R\"(\"цел)\" цел", worked_example_chars, worked_example_words),
                  spaces + "R\"(\"цел)\" int ")
            << before;
    }
    // At the end of the input, the supplied space follows it.
    EXPECT_EQ(translate("цел 1'", worked_example_chars, worked_example_words), "int 1' ");
}

INSTANTIATE_TEST_SUITE_P(cases, scanning_cases,
                         testing::Combine(testing::ValuesIn(levels), testing::ValuesIn(scan_cases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    std::string(name_of(std::get<0>(info.param)));
                         });

TEST_P(scanning, results_do_not_depend_on_block_boundaries) {
    // Words, comments, pairs and escapes that straddle the unit reader's blocks.
    const std::string line = "цел число_1; /* число \xF0\x9F\x98\x80 */ \"ч\\\"\" // ч\r\n";
    const std::string translated = "int chislo_1; /* число \xF0\x9F\x98\x80 */ \"ч\\\"\" // ч\r\n";
    std::string input, expected;
    while (input.size() < 3 * scan_read_size) {
        input += line;
        expected += translated;
    }
    EXPECT_EQ(translate(input, worked_example_chars, worked_example_words), expected + " ");
}

TEST_P(scanning, numbers_and_words_are_read_whole_across_block_boundaries) {
    // Numbers and words longer than what is kept of the block before, whose
    // units where that ends would begin the other kind of run.
    std::string separated = "1";
    for (int i = 0; i < 1000; ++i) separated += "000'";
    const struct {
        std::string run;
        std::string after;  // and its output
        std::string translated;
    } cases[] = {
        {"1" + std::string(2000, '0'), "'0 цел", "'0 int"},
        {"0x" + std::string(2000, 'a'), "'a цел", "'a int"},
        {"x" + std::string(2000, '1'), "'цел'", "'цел'"},
        {"1" + std::string(3 * scan_read_size, '0'), "'0 цел", "'0 int"},
        {separated, "0 цел", "0 int"},
        {"1e+", "'s'с", "'s'с"},
    };
    for (const auto& c : cases) {
        // From the second block on, literals are taken whole where they can be.
        for (const std::size_t before :
             {std::size_t{0}, scan_read_size - 1000, scan_read_size - 10, 2 * scan_read_size}) {
            const std::string input = std::string(before, ' ') + c.run + c.after;
            const std::string expected = std::string(before, ' ') + c.run + c.translated + " ";
            EXPECT_EQ(translate(input, worked_example_chars, worked_example_words), expected)
                << c.run.size() << " after " << before;
            EXPECT_EQ(plain_translation(utf8_encoding(), input,
                                        rule_index(worked_example_chars, worked_example_words),
                                        narrow_encoder(utf8_encoding()), char_classes(utf8_locale)),
                      expected)
                << c.run.size() << " after " << before;
        }
    }
}

TEST_P(scanning, a_number_sign_begins_a_directive_only_at_the_start_of_a_line) {
    // A parameter whose name is also a directive's key is stringized and
    // pasted as the parameter; the directive itself is translated.
    const struct {
        const char* language;
        word_table words;
        std::string input;
        std::string output;
    } cases[] = {
        {"ru",
         {{u"#определить", "#define"}, {u"#строка", "#line"}, {u"строка", "s"}, {u"печатьф", "printf"}},
         "#определить ПОКАЗАТЬ(строка) печатьф(\"%s\\n\", #строка)\nа##строка\n  #  строка 5\n",
         "#define ПОКАЗАТЬ(s) printf(\"%s\\n\", #s)\nа##s\n  #  line 5\n "},
        {"ko",
         {{u"#정의", "#define"}, {u"#오류", "#error"}, {u"오류", "e"}, {u"정수", "int"}},
         "#정의 보기(오류) 출력(#오류) 정수\n#오류 정수\n",
         "#define 보기(e) 출력(#e) int\n#error 정수\n "},
        {"zh",
         {{u"#定义", "#define"}, {u"#错误", "#error"}, {u"错误", "e"}, {u"整数", "int"}},
         "#定义 显示(错误) 打印(#错误)\n整数 x;",
         "#define 显示(e) 打印(#e)\nint x; "},
        {"de",
         {{u"#definiere", "#define"}, {u"#zeile", "#line"}, {u"zeile", "z"}, {u"druckef", "printf"}},
         "#definiere ZEIGE(zeile) druckef(\"%s\", #zeile)\n#zeile 7",
         "#define ZEIGE(z) printf(\"%s\", #z)\n#line 7 "},
        // A word without a number sign starts no prose, whatever its value.
        {"prose", {{u"ош", "#error"}, {u"цел", "int"}}, "ош цел\n", "#error int\n "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translate(c.input, {}, c.words), c.output) << c.language;
        EXPECT_EQ(plain_translation(utf8_encoding(), c.input, rule_index({}, c.words),
                                    narrow_encoder(utf8_encoding()), char_classes(utf8_locale)),
                  c.output)
            << c.language;
    }
}

TEST_P(scanning, a_number_sign_after_any_number_of_blanks_begins_a_directive_only_at_a_line_start) {
    // The blanks, however many, and across block boundaries; after a word
    // the number sign stays a word by itself.
    const std::size_t counts[] = {300, scan_read_size - 1, scan_read_size + 300, 2 * scan_read_size + 5};
    for (const std::size_t count : counts) {
        const std::string blanks = std::string(count - 1, ' ') + "\t";
        for (const auto& [input, output] : {
                 std::pair{blanks + "#включить <с.h>", blanks + "#include <s.h> "},
                 std::pair{"цел\n" + blanks + "# включить", "int\n" + blanks + "# include "},
                 std::pair{"с" + blanks + "#включить", "s" + blanks + "#вкlюchiть "},
                 std::pair{"/**/" + blanks + "# включить", "/**/" + blanks + "# вкlюchiть "},
             }) {
            EXPECT_EQ(translate(input, worked_example_chars, worked_example_words), output) << count;
            EXPECT_EQ(plain_translation(utf8_encoding(), input, rule_index(worked_example_chars, worked_example_words),
                                        narrow_encoder(utf8_encoding()), char_classes(utf8_locale)),
                      output)
                << count;
        }
    }
}

TEST_P(scanning, a_word_may_begin_or_end_at_any_place_around_a_block_boundary) {
    for (std::size_t before = scan_read_size - 4; before <= scan_read_size + 1; ++before) {
        const std::string spaces(before, ' ');
        EXPECT_EQ(translate(spaces + "цел число", worked_example_chars, worked_example_words),
                  spaces + "int chislo ")
            << before;
    }
}

TEST_P(scanning, a_word_longer_than_a_block_is_one_word) {
    std::string word;
    for (std::size_t i = 0; i < scan_read_size; ++i) word += "ч";
    const std::string output = translate(word, worked_example_chars, worked_example_words);
    EXPECT_EQ(output.size(), 2 * scan_read_size + 1);
    EXPECT_EQ(output.substr(0, 4), "chch");
}

TEST_P(scanning, words_of_any_length_in_any_place_translate_as_a_whole) {
    // Words around the lengths at which the scanner makes room, some with
    // a letter whose value is longer than a short copy, some ending in a
    // word rule's key; after some text so that they begin anywhere.
    const char_table chars = {{u'ч', "ch"}, {u'д', "a_value_well_over_sixteen_bytes"}, {u'x', "ks"}};
    const word_table words = {{u"цел", "int"}};
    const rule_index rules(chars, words);
    const narrow_encoder encoder(utf8_encoding());
    for (const std::size_t length : {255u, 256u, 257u, 1023u, 1024u, 1025u, 3000u, 4095u, 4096u, 4097u}) {
        for (const std::size_t lead : {0u, 1u, 7u, 1000u}) {
            for (const char16_t odd : {u'ч', u'д', u'x', u'1'}) {
                std::u16string word(length, u'ч');
                word[length / 2] = odd;
                word.back() = odd == u'1' ? u'ч' : odd;
                const std::string prefix(lead, ' ');
                std::string input = prefix, expected = prefix;
                narrow_encoder(utf8_encoding()).append(word, input);
                plain_word(word, rules, encoder, expected);
                input += " цел";
                expected += " int ";
                EXPECT_EQ(translate(input, chars, words), expected)
                    << "length " << length << ", lead " << lead;
            }
        }
    }
}

// Where two long outputs first differ, with some bytes of each from there;
// "" where they are the same.
std::string first_difference(const std::string& actual, const std::string& expected) {
    if (actual == expected) return "";
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return "at byte " + std::to_string(at) + ": \"" + actual.substr(at, 40) + "\" where \"" +
           expected.substr(at, 40) + "\" was expected";
}

TEST_P(scanning, words_met_again_after_the_first_block_translate_as_when_met_alone) {
    // From the second block on, words are cached with their outputs: each
    // line, repeated at shifting places, must translate as it does alone.
    const char_table chars = {{u'ч', "ch"}, {u'ж', "zh_12_bytes_"}, {u'ц', "c"}, {u'е', "e"}, {u'л', "l"}};
    const word_table words = {{u"цел", "int"},
                              {u"лл", "twenty bytes of text"},
                              {u"лц", "a value of thirty-two bytes long"},
                              {u"чж", "cj"}};
    const std::string lines[] = {
        "цел x = чж;\n",               // word rules, values shorter than the spelling
        "лл(цел_1, x2, лц);\n",        // values longer than the spelling: one kept, one too long to keep
        "цел—x цел«x»цел\xC2\xA0x\n",  // letters followed at once by non-letters of two and three bytes
        "жжжжж жж ж\n",                // spellings longer than what is kept, and shorter
        "жжчччц жжчччцц\n",             // spellings of 31 and 32 bytes: the longest kept, and one more
        // 16, 32, 33 and 38 bytes; the longer ones begin with a word that is kept.
        "чччччччч чччччччччччччччч ччччччччччччччччx ччччччччччччччччцел\n",
        "\"цел\" /* цел */ цел // цел\n",
        // Comments and literals over several 32-byte lookups, with characters
        // of other rows and of three bytes among them.
        "// Счётчик строк во всём файле, и ещё немного текста\n",
        "/* Строка «в кавычках» — и тире; цифры 12345 и ASCII text */\n",
        "\"длинная строка литерала, и ещё\"\n",
        // Runs of plain bytes and of letters longer than the 64 bytes looked at ahead.
        "x =                                                                        цел;\n",
        "ччччччччччччччччччччччччччччччччччч цел\n",
    };
    const locale_info outputs[] = {utf8_locale, {".1251", find_code_page(1251)}};
    for (const locale_info& output : outputs) {
        const std::string filler(scan_read_size, ' ');
        std::string input = filler, expected = filler;
        // Over block ends too: the cache must not take a word that goes on in the next block.
        for (std::size_t round = 0; input.size() < 3 * scan_read_size; ++round) {
            for (const std::string& line : lines) {
                const std::string spaces(round % 41, ' ');
                input += spaces + line;
                const std::string alone = translate(line, chars, words, output);
                expected += spaces + alone.substr(0, alone.size() - 1);  // without the supplied space
            }
        }
        EXPECT_EQ(first_difference(translate(input, chars, words, output), expected + " "), "") << output.name;
    }
}

// `lines` written again and again, each time after more blanks (up to
// `shift`), from `start` on, in `input`'s encoding, until three blocks are
// full; scanned at `level` into `output`'s encoding: where that differs
// from the plain walk of the tables, or "".
std::string scanned_against_the_plain_walk(std::span<const std::u16string> lines, std::string start, std::size_t shift,
                                           const locale_info& input, const locale_info& output,
                                           const char_table& chars, const word_table& words, vector_level level) {
    const narrow_encoder input_encoder(*input.enc);
    std::string text = std::move(start);
    for (std::size_t round = 0; text.size() < 3 * scan_read_size; ++round)
        for (const std::u16string& line : lines) {
            text += std::string(round % shift, ' ');
            input_encoder.append(line, text);
        }
    const narrow_encoder encoder(*output.enc);
    const char_classes classes(output);
    memory_source source(text);
    memory_sink sink;
    scan_source(source, *input.enc, sink, rule_index(chars, words), classes, encoder, level);
    const auto walk_tables = [&](std::u16string_view word, std::string& out) {
        return plain_word_by_tables(word, chars, words, encoder, out);
    };
    const auto expected = plain_translation(*input.enc, text, walk_tables, encoder, classes);
    if (!expected) return "the plain walk reads no text";
    return first_difference(sink.bytes(), *expected);
}

TEST_P(scanning, comments_and_literals_after_the_first_block_translate_as_the_plain_walk_has_them) {
    // From the second block on, a comment or literal that is copied as it
    // stands, or converted from UTF-8 into a code page a block at a time, is
    // taken whole along with the source text around it; each line, at
    // shifting places and over block ends, must come out as the plain walk
    // of the transition table has it.
    const char_table chars = {{u'ц', "c"}, {u'е', "e"}, {u'л', "l"}};
    const word_table words = {{u"цел", "int"}};
    const std::u16string lines[] = {
        u"/* a *//цел x\n",           // a slash just after a comment is source text
        u"/* a **/цел /***/цел /**/цел\n",
        u"/*/цел*/цел /* * / */цел\n",  // "/*/" opens a comment and does not close it
        u"// до конца\r\nцел //\nцел // a\\\nцел\n",
        u"\"a\\\"b\" цел \"\\\\\"цел \"'\"цел\n",  // escaped quotes and backslashes
        u"'\\''цел '\"'цел 'ц'цел '\\ц'цел\n",
        u"\"через\nстроку\" цел \"a\\\nb\"цел\n",  // a literal goes on over a line's end
        u"x / цел /цел x/ 2\n",
        u"\"текст \u20AC\" цел // \u20AC цел\n",  // a character of three bytes in UTF-8
        u"\"café\" цел // é цел\n",               // a letter that the code page lacks
        u"/* \0 */цел \"\0\"цел \"\\\0\"цел // \0\nцел\n"s,  // zero bytes, written as nothing
        u"/* Комментарий, что длиннее, чем один взгляд в тридцать два байта */цел\n",
    };
    const locale_info cp1251_locale{".1251", find_code_page(1251)};
    const struct {
        locale_info input, output;
    } cases[] = {{utf8_locale, utf8_locale}, {cp1251_locale, cp1251_locale}, {utf8_locale, cp1251_locale}};
    for (const auto& [input_locale, output_locale] : cases)
        EXPECT_EQ(scanned_against_the_plain_walk(lines, std::string(scan_read_size, ' '), 37, input_locale,
                                                 output_locale, chars, words, GetParam()),
                  "")
            << input_locale.name << " to " << output_locale.name;
}

TEST_P(scanning, quotes_between_double_byte_letters_read_as_the_plain_walk_has_them) {
    // In a double-byte code page what a quote follows is decoded back to a
    // byte that is a character by itself; a line of quotes between letters,
    // with digit separators and literals among them, takes the decoding of
    // the quote before it further, at every place of the block.
    const char_table chars = {{u'ц', "c"}};
    const word_table words = {{u"цел", "int"}};
    const std::u16string lines[] = {
        u"x = 'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'あ'; цел\n",
        u"цел а = 1'000'000 + 'あ' + u8'x' + R\"(ソ)\"; цел\n",
        u"表'示'表'示'表'示'表'示'表'示'表'示'表'示'表'示'表'示'表'цел\n",
    };
    const locale_info cp932_locale{".932", find_code_page(932)};
    EXPECT_EQ(scanned_against_the_plain_walk(lines, "", 7, cp932_locale, cp932_locale, chars, words, GetParam()), "");
}

TEST_P(scanning, a_word_met_before_is_not_taken_for_the_start_of_a_longer_one_cut_by_a_block_end) {
    // "цел" is kept from the second block on; a longer word that begins
    // with it is cut by the block's end at each place.
    const char_table chars = {{u'ц', "c"}, {u'е', "e"}, {u'л', "l"}};
    const word_table words = {{u"цел", "int"}};
    const std::string kept = "цел цел\n";
    for (std::size_t cut = 0; cut <= 8; ++cut) {
        const std::string before(scan_read_size, ' ');
        const std::string spaces(scan_read_size - kept.size() - cut, ' ');
        EXPECT_EQ(first_difference(translate(before + kept + spaces + "целцел", chars, words),
                                   before + "int int\n" + spaces + "celcel "),
                  "")
            << cut;
    }
}

// Why a translation failed, or "" when it did not.
std::string failure_of(vector_level level, byte_source& source, byte_sink& sink) {
    const narrow_encoder encoder(utf8_encoding());
    try {
        scan_source(source, utf8_encoding(), sink, rule_index({}, {}), char_classes(utf8_locale),
                    encoder, level);
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
    return "";
}

class failing_sink final : public byte_sink {
public:
    bool write(std::string_view) override { return false; }
};

TEST_P(scanning, input_that_is_no_text_cannot_be_read) {
    // Each at the offset of its sequence, with its bytes.
    const struct {
        const char* name;
        std::string input;
        std::uint64_t offset;
        std::string bytes;
        bool cut_short;
    } cases[] = {
        {"cut_at_the_end", "ab\xD0", 2, "\xD0", true},
        {"cut_inside_a_word", "цел\xD1", 6, "\xD1", true},
        {"stray_continuation_in_code", "a \x80 b", 2, "\x80", false},
        {"overlong_form_in_a_comment", "/* \xC0\xAF */", 3, "\xC0", false},
        {"encoded_surrogate_in_a_string", "\"\xED\xA0\x80\"", 1, "\xED\xA0\x80", false},
        {"invalid_after_a_slash", "/\xFF", 1, "\xFF", false},
        {"invalid_in_a_later_block", std::string(scan_read_size + 10, ' ') + "\xC3(", scan_read_size + 10, "\xC3",
         false},
        {"cut_at_the_end_of_a_later_block", std::string(scan_read_size + 3, 'x') + "\xE2\x82", scan_read_size + 3,
         "\xE2\x82", true},
    };
    for (const auto& c : cases) {
        memory_source source(c.input);
        memory_sink sink;
        try {
            scan_source(source, utf8_encoding(), sink, rule_index({}, {}), char_classes(utf8_locale),
                        narrow_encoder(utf8_encoding()), GetParam());
            ADD_FAILURE() << c.name << " was read";
        } catch (const unreadable_text& failure) {
            EXPECT_STREQ(failure.what(), "Cannot read from input file") << c.name;
            EXPECT_EQ(failure.offset(), c.offset) << c.name;
            EXPECT_EQ(failure.bytes(), c.bytes) << c.name;
            EXPECT_EQ(failure.cut_short(), c.cut_short) << c.name;
        }
    }
    class failing_source final : public byte_source {
    public:
        std::optional<std::size_t> read(std::span<unsigned char>) override { return std::nullopt; }
    } failing;
    memory_sink sink;
    EXPECT_EQ(failure_of(GetParam(), failing, sink), "Cannot read from input file");
}

TEST_P(scanning, a_failed_write_is_reported_after_the_block_is_read) {
    // Input that is no text in the block where writing fails still wins,
    // as it would were the block checked before any of it is written. The
    // output is as long as the input, so the first write, made before the
    // output's block is full, fails while the block of input that ends
    // there is read.
    static_assert(scan_output::block_size % scan_read_size == 0);
    std::string valid(scan_output::block_size + 2 * scan_read_size, 'x');
    for (std::size_t i = 1; i < valid.size(); i += 2) valid[i] = ' ';
    failing_sink sink;
    memory_source good(valid);
    EXPECT_EQ(failure_of(GetParam(), good, sink), "Cannot write to output file");
    const std::string invalid = valid.substr(0, scan_output::block_size - 1) + "\xFF";
    memory_source bad(invalid);
    EXPECT_EQ(failure_of(GetParam(), bad, sink), "Cannot read from input file");
    memory_source tiny("x");
    EXPECT_EQ(failure_of(GetParam(), tiny, sink), "Cannot write to output file");
}

struct word_case {
    const char* name;
    char_table chars;
    word_table words;
    std::u16string word;
    std::string text;
};

const word_case word_cases[] = {
    {"first_of_duplicate_word_rules", {}, {{u"цел", "int"}, {u"цел", "long"}}, u"цел", "int"},
    {"word_rule_beats_character_rules", {{u'ц', "c"}}, {{u"цел", "int"}}, u"цел", "int"},
    {"longer_word_goes_to_character_rules", {{u'о', "o"}}, {{u"цел", "int"}}, u"целое", "целoе"},
    {"prefix_does_not_match", {}, {{u"целое", "int"}}, u"цел", "цел"},
    {"case_is_exact", {}, {{u"Цел", "int"}}, u"цел", "цел"},
    {"all_character_rules_of_a_unit", {{u'щ', "sh"}, {u'у', "u"}, {u'к', "k"}, {u'щ', "ch"}}, {},
     u"щука", "shchukа"},
    {"zero_unit_key", {}, {{std::u16string(u"ц\0x", 3), "c"}}, u"ц", "c"},
    {"no_rules_at_all", {}, {}, u"#щука", "#щука"},
    {"number_sign_through_character_rules", {{u'#', "%"}}, {}, u"#если", "%если"},
    {"latin_letter_rule_changes_keywords", {{u'i', "I"}}, {}, u"int", "Int"},
    // A word rule's value against the spelling it replaces: longer, as long,
    // and, longer than a short copy, still shorter.
    {"value_longer_than_the_spelling", {{u'ц', "c"}}, {{u"цц", "a longer value"}}, u"цц", "a longer value"},
    {"value_as_long_as_the_spelling", {{u'ц', "cc"}}, {{u"цц", "four"}}, u"цц", "four"},
    {"value_over_sixteen_bytes_within_the_spelling", {{u'ц', "tsss"}}, {{u"цццццц", "seventeen bytes.."}},
     u"цццццц", "seventeen bytes.."},
};

TEST_P(scanning, applies_word_rules_then_character_rules) {
    // Both the plain form and the scanner, which spells words from its own tables.
    const narrow_encoder encoder(utf8_encoding());
    for (const word_case& c : word_cases) {
        std::string text;
        plain_word(c.word, rule_index(c.chars, c.words), encoder, text);
        EXPECT_EQ(text, c.text) << c.name;
        std::string word;
        encoder.append(c.word, word);
        // At the end of the input, and ended by a character of source text;
        // the second time with the tables of its letters already made.
        EXPECT_EQ(translate(word, c.chars, c.words), c.text + " ") << c.name;
        EXPECT_EQ(translate(word + ";" + word + ";", c.chars, c.words), c.text + ";" + c.text + "; ") << c.name;
    }
}

TEST_P(scanning, letters_without_rules_become_universal_names_under_c) {
    const locale_info c_locale{"C", &c_encoding()};
    EXPECT_EQ(translate("/* é */ цел x", {}, {{u"цел", "int"}}, c_locale), "/* \xE9 */ int x ");
    // A letter beyond U+00FF still forms a word under "C", written as its name.
    EXPECT_EQ(translate("жx", {}, {}, c_locale), "\\u0436x ");
}

}  // namespace
}  // namespace xlatsrc
