// The optimised scanner against a plain walk of the transition table and of
// the rule tables, one unit at a time, on random inputs: blocks, runs, the
// word index and the output buffer must never change a result.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "translate/plain_translation.hpp"
#include "tables/rule_index.hpp"
#include "translate/scanner.hpp"

namespace xlatsrc {
namespace {

// Characters, as bytes of each input encoding, that steer the scanner and
// exercise the classes, the rules, the pairing of surrogates, the copying and
// conversion of runs, double-byte characters whose trail byte looks like a
// delimiter, and the typed forms of words: combining marks that compose,
// zero-width joiners and digits other than 0-9.
struct input_case {
    const char* name;
    const encoding* enc;
    std::vector<std::string> alphabet;
};

const std::vector<std::string> delimiters = {"#", "/", "*", "\"", "'", "\\", "\r", "\n", " ", "_", "1",
                                             std::string(1, '\0'),
                                             // Raw strings, numbers with separators and exponents,
                                             // line ends, and lines of prose.
                                             "R", "(", ")", ".", "e", "+", "1'0", "1e+", "\r\n", "\n#error ",
                                             "\r# warning "};

std::vector<std::string> with_delimiters(std::vector<std::string> characters) {
    characters.insert(characters.end(), delimiters.begin(), delimiters.end());
    return characters;
}

const input_case inputs[] = {
    {"utf8", &utf8_encoding(),
     with_delimiters({"a", "q", "ц", "е", "л", "Ц", "é", "\xCC\x81" /* U+0301 */, "€", "字",
                      "\xF0\x9F\x98\x80" /* U+1F600 */, "\xCC\xA3" /* U+0323 */, "\xE2\x80\x8C" /* ZWNJ */,
                      "\xE2\x80\x8D" /* ZWJ */, "\xDB\xB1" /* Persian 1 */, "\xE0\xA7\xA7" /* Bengali 1 */,
                      "\xE0\xA7\x9F" /* U+09DF */, "\xE0\xA6\xAF" /* U+09AF */, "\xE0\xA6\xBC" /* U+09BC */})},
    {"cp1258", find_code_page(1258),
     with_delimiters({"a", "e", "q", "\xEC" /* U+0301 */, "\xF2" /* U+0323 */, "\xE9" /* é */, "\xE2" /* â */})},
    {"cp1251", find_code_page(1251),
     with_delimiters({"a", "q", "\xF6" /* ц */, "\xE5" /* е */, "\xEB" /* л */, "\xD6" /* Ц */,
                      "\x88" /* € */, "\xAB" /* « */})},
    {"c", &c_encoding(), with_delimiters({"a", "q", "\xE9", "\x80", "\xFF", "\xD7"})},
    {"cp932", find_code_page(932),
     with_delimiters({"a", "\xB1" /* half-width katakana */, "\x83\x5C" /* katakana, trail is a backslash */,
                      "\x81\x5C" /* a dash, trail is a backslash */, "\x8E\x9A" /* a kanji */})},
    {"cp936", find_code_page(936),
     with_delimiters({"a", "\xBE\xB2" /* 静 */, "\xCC\xAC" /* 态, its bytes also a two-byte UTF-8 form */,
                      "\xD6\xBB" /* 只 */, "\xA1\xA2" /* 、 */, "\xD6\x5C" /* a trail byte that is a backslash */})},
};

std::string random_bytes(std::mt19937& random, const std::vector<std::string>& alphabet,
                         std::size_t length) {
    std::string bytes;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    while (bytes.size() < length) bytes += alphabet[pick(random)];
    return bytes;
}

class scanner_differential : public testing::TestWithParam<vector_level> {};
INSTANTIATE_TEST_SUITE_P(levels, scanner_differential, testing::ValuesIn(levels_up_to(processor_vector_level())),
                         [](const auto& info) { return std::string(name_of(info.param)); });

TEST_P(scanner_differential, agrees_with_a_plain_walk_of_the_tables) {
    const char_table chars = {{u'ц', "c"}, {u'е', "e"}, {u'е', "E"}, {u'#', "%"}, {u'q', "kw"},
                              {u'л', "a_very_long_replacement_value"}, {u'\uFF71', "a"}};
    const word_table words = {{u"цел", "int"}, {u"цел", "long"}, {u"#ц", "#if"}, {u"静态", "static"},
                              {std::u16string(u"ле\0x", 4), "le"}, {u"ae\u0301", "ae!"},
                              {u"\u30BD\u30BD", "so"},
                              // Keys that typed forms match: precomposed, with 0-9, without joiners.
                              {u"\u00E9", "e_acute"}, {u"\u1EB9", "e_dot"}, {u"a1", "a_one"}, {u"qa", "q_a"},
                              {u"\u09AF\u09BC", "ya"},
                              // Values longer than the spelling they replace, and longer than 16 bytes.
                              {u"qq", "longer than kwkw"}, {u"лл", "twenty bytes of text"}};
    const rule_index rules(chars, words);
    const locale_info outputs[] = {{"C.UTF-8", &utf8_encoding()},
                                   {"C", &c_encoding()},
                                   {".1251", find_code_page(1251)},
                                   {".932", find_code_page(932)}};

    std::mt19937 random(20261218);
    for (const input_case& input : inputs) {
        for (const locale_info& output : outputs) {
            const narrow_encoder encoder(*output.enc);
            const char_classes classes(output);
            for (int round = 0; round < 200; ++round) {
                // One round in ten is longer than an input block, so that
                // from the second block on words are cached and source text
                // is taken from the block's bitmap; that block's length varies.
                const std::size_t length = round % 10 == 9 ? scan_read_size + 1 + 137 * round : round % 60;
                const std::string bytes = random_bytes(random, input.alphabet, length);
                memory_source source(bytes);
                memory_sink sink;
                std::optional<std::string> translated;
                try {
                    scan_source(source, *input.enc, sink, rules, classes, encoder, GetParam());
                    translated = sink.bytes();
                } catch (const std::runtime_error& failure) {
                    ASSERT_STREQ(failure.what(), "Cannot read from input file");
                }
                const auto walk_tables = [&](std::u16string_view word, std::string& out) {
                    return plain_word_by_tables(word, chars, words, encoder, out);
                };
                const auto expected =
                    plain_translation(*input.enc, bytes, walk_tables, encoder, classes);
                ASSERT_EQ(translated, expected)
                    << input.name << " to " << output.name << ", round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace xlatsrc
