/*
 * Builds definition files in memory, reads them, and compares the locale, the word and character
 * rules or the failure with what is expected. The tests of whole files go through `load`, or
 * through `load_failure`, which turns an exception into one comparable string. Two helpers write
 * the same text as UTF-16 in either byte order, so that one case can check several encodings. The
 * others drive the stream, the header and rule readers and the rule index directly, where the
 * order of steps or a single answer matters.
 */
#include "tables/definition_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "tables/rule_index.hpp"
#include "support/load_definition.hpp"
#include "text/byte_io.hpp"
#include "text/located_error.hpp"

namespace xlatsrc {
namespace {

using namespace std::string_literals;

const locale_environment environment{"C.UTF-8", 0};

using loaded = test::loaded_definition;

loaded load(std::string_view bytes) { return test::load_definition(bytes); }

// The message a load fails with, and " at LINE:COLUMN" where it says where;
// "" when it succeeds.
std::string load_failure(std::string_view bytes) {
    try {
        load(bytes);
        return "";
    } catch (const located_error& failure) {
        // The parentheses build a std::string first, since a plain character pointer cannot be
        // added to a literal. The result reads like "bad locale name at 2:1".
        return failure.what() + (" at " + std::to_string(failure.line()) + ":" +
                                 std::to_string(failure.column()));
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

// UTF-16LE bytes of `text`, with the mark in front.
std::string utf16le(std::u16string_view text, bool mark = true) {
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (const char16_t unit : text) {
        // Low byte first: U+0446 becomes 46 04.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// High byte first, so U+0446 becomes 04 46. The mark is not optional here, because an unmarked
// file with zero bytes is read as little-endian.
std::string utf16be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

TEST(definition_reader, reads_the_48_byte_example) {
    // The length is explicit because the text is full of zero bytes; without it the string would
    // end at the first, after three bytes.
    const std::string bytes(
        "\xFF\xFE"
        "T\0i\0t\0l\0e\0\r\0\n\0"
        "\r\0\n\0"
        "\r\0\n\0"
        "\xB1\x03\xBD\x03\r\0\n\0"
        "i\0f\0\r\0\n\0"
        "\xB1\x03\r\0\n\0"
        "a\0",
        48);
    const loaded result = load(bytes);
    EXPECT_EQ(result.locale.name, "C.UTF-8");
    ASSERT_EQ(result.words.size(), 1u);
    // Two units make a word rule, while the single alpha below makes a character rule. Its value
    // "a" ends the file without a line end.
    EXPECT_EQ(result.words[0].key, u"\u03B1\u03BD");
    EXPECT_EQ(result.words[0].value, "if");
    ASSERT_EQ(result.chars.size(), 1u);
    EXPECT_EQ(result.chars[0].unit, u'\u03B1');
    EXPECT_EQ(result.chars[0].value, "a");
}

// `words` lists the expected rules in file order. The keys have at least two units, as the test
// also expects that no character rule appears.
struct line_case {
    const char* name;
    std::u16string rules;  // the text after line 2
    std::vector<std::pair<std::u16string, std::string>> words;
};

// A CR not followed by LF ends a line by itself, so in "ab\rxy" the x must survive the look ahead.
// The emoji is one character but two units, D83D DE00, hence a word rule. Texts with a zero unit
// carry their length, or they would end there.
const line_case line_cases[] = {
    {"crlf", u"ab\r\nxy\r\n", {{u"ab", "xy"}}},
    {"lf", u"ab\nxy\n", {{u"ab", "xy"}}},
    {"lone_cr_keeps_the_next_unit", u"ab\rxy\rcd\rzz", {{u"ab", "xy"}, {u"cd", "zz"}}},
    {"no_line_end_at_the_end", u"ab\r\nxy", {{u"ab", "xy"}}},
    {"empty_lines_where_keys_are_due", u"\r\n\n\rab\nxy\n\r\n\ncd\nzz\n\n\n", {{u"ab", "xy"}, {u"cd", "zz"}}},
    {"blanks_are_text", u" ab\t\n x \n", {{u" ab\t", " x "}}},
    {"number_sign_is_ordinary", u"#if\n#if\n", {{u"#if", "#if"}}},
    {"zero_unit_belongs_to_the_line", std::u16string(u"a\0b\nv\n", 6), {{std::u16string(u"a\0b", 3), "v"}}},
    {"surrogate_pair_key_is_a_word_rule", u"\U0001F600\nsmile\n", {{u"\U0001F600", "smile"}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

class definition_lines : public testing::TestWithParam<line_case> {};

TEST_P(definition_lines, read_the_same_in_every_encoding) {
    const line_case& c = GetParam();
    const std::u16string text = u"title\r\n\r\n" + c.rules;
    std::vector<std::pair<const char*, std::string>> encodings = {
        {"utf16le", utf16le(text)}, {"utf16be", utf16be(text)}};
    // In UTF-8 a zero byte would make the file UTF-16LE without a mark.
    if (text.find(u'\0') == std::u16string::npos) {
        std::string utf8 = "\xEF\xBB\xBF";
        narrow_encoder(utf8_encoding()).append(text, utf8);
        encodings.emplace_back("utf8", utf8);
    }
    for (const auto& [name, bytes] : encodings) {
        const loaded result = load(bytes);
        // ASSERT rather than EXPECT: a wrong count has to end the test before the loop indexes
        // past the shorter list.
        ASSERT_EQ(result.words.size(), c.words.size()) << name;
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(result.words[i].key, c.words[i].first) << name;
            EXPECT_EQ(result.words[i].value, c.words[i].second) << name;
        }
        EXPECT_TRUE(result.chars.empty()) << name;
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, definition_lines, testing::ValuesIn(line_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(definition_reader, recognises_the_encoding_from_the_first_bytes) {
    struct encoding_case {
        const char* name;
        std::string bytes;
    };
    // Each file holds the word rule "цел" -> "int" with line 2 naming "C".
    const encoding_case cases[] = {
        {"utf16le_mark", utf16le(u"t\r\nC\r\nцел\r\nint\r\n")},
        {"utf16be_mark", utf16be(u"t\r\nC\r\nцел\r\nint\r\n")},
        {"utf8_mark", "\xEF\xBB\xBFt\nC\nцел\nint\n"},
        {"utf8_without_mark", "t\nC\nцел\nint\n"},
        // Without a mark, a zero byte means UTF-16LE whose first two bytes are skipped.
        {"utf16le_without_mark", utf16le(u"Xt\r\nC\r\nцел\r\nint", false)},
    };
    for (const encoding_case& c : cases) {
        const loaded result = load(c.bytes);
        EXPECT_EQ(result.locale.name, "C") << c.name;
        ASSERT_EQ(result.words.size(), 1u) << c.name;
        EXPECT_EQ(result.words[0].key, u"цел") << c.name;
        EXPECT_EQ(result.words[0].value, "int") << c.name;
    }
}

// A file may stop anywhere before its first key: the header lines may be missing, and even no
// bytes at all is a valid definition without rules.
TEST(definition_reader, files_that_load_without_rules) {
    const std::string cases[] = {
        "",
        "\xFF\xFE",
        utf16le(u"title only"),
        utf16le(u"t\r\n\r\n") + "\x41",  // an odd last byte is dropped
        "\xEF\xBB\xBF",
        "just one line",
    };
    for (const std::string& bytes : cases) {
        const loaded result = load(bytes);
        EXPECT_EQ(result.locale.name, "C.UTF-8");
        EXPECT_TRUE(result.words.empty());
        EXPECT_TRUE(result.chars.empty());
    }
}

TEST(definition_reader, failures) {
    struct failure_case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const failure_case cases[] = {
        {"key_is_the_last_line", utf16le(u"t\r\n\r\nab"), "Invalid definition file at 4:1"},
        {"key_then_line_end_then_end", utf16le(u"t\r\n\r\nab\r\n"), "Invalid definition file at 4:1"},
        {"empty_line_between_key_and_value", utf16le(u"t\r\n\r\nab\r\n\r\nxy\r\n"),
         "Invalid definition file at 4:1"},
        {"key_ended_by_cr_cr_lf", utf16le(u"t\r\n\r\nab\r\r\nxy\r\n"), "Invalid definition file at 4:1"},
        {"invalid_utf8_in_a_rule", "t\n\nab\n\xC0\xAF\n", "Invalid definition file at 4:1"},
        {"utf8_cut_short_at_the_end", "t\n\nab\nx\xE2\x82", "Invalid definition file at 4:2"},
        {"invalid_utf8_in_the_header", "t\xFF\n\nab\nxy\n", "Invalid definition file at 1:2"},
        {"unknown_locale", utf16le(u"t\r\nKlingon\r\n"), "bad locale name at 2:1"},
        {"locale_named_in_utf8", "t\nnowhere_NOWHERE.0\n", "bad locale name at 2:1"},
    };
    for (const failure_case& c : cases) EXPECT_EQ(load_failure(c.bytes), c.message) << c.name;
}

TEST(definition_reader, invalid_utf8_after_the_header_fails_only_in_the_rules) {
    memory_source file("t\nC\n\xFF");
    definition_stream stream(file);
    const locale_info locale = read_definition_header(stream, narrow_encoder(utf8_encoding()), environment);
    EXPECT_EQ(locale.name, "C");
    char_table chars;
    word_table words;
    EXPECT_THROW(read_definition_rules(stream, narrow_encoder(c_encoding()), chars, words),
                 std::runtime_error);
}

// The lines that can hold a rule's key or value, from where the stream is on:
// blank lines and every kind of line end between them do not count.
TEST(definition_stream, counts_the_filled_lines_left) {
    const struct {
        const char* text;
        std::size_t lines_after_the_first;
    } cases[] = {
        {"t", 0},           {"t\n", 0},         {"t\nab\nc", 2},      {"t\r\nab\r\nc\r\n", 2},
        {"t\rab\rc\r", 2}, {"t\n\n\r\n\r", 0}, {"t\nab\n\n\r\nc\n\n", 2},
    };
    for (const auto& c : cases) {
        memory_source file(c.text);
        definition_stream stream(file);
        // Takes the title off, so that only later lines count: of "t\nab\n\n\r\nc\n\n" that leaves
        // "ab" and "c", which makes 2.
        stream.read_line();
        EXPECT_EQ(stream.filled_lines_left(), c.lines_after_the_first) << c.text;
    }
}

TEST(definition_reader, failed_read_is_cannot_read_file) {
    class failing_source final : public byte_source {
    public:
        // No value means a failed read, unlike a count of 0.
        std::optional<std::size_t> read(std::span<unsigned char>) override { return std::nullopt; }
    } failing;
    try {
        // The constructor itself has to throw, as nothing is asked of the stream afterwards.
        definition_stream stream(failing);
        FAIL() << "no failure";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "Cannot read file.");
    }
}

TEST(rule_index, answers_as_a_walk_of_the_tables_in_file_order) {
    // The mark keeps the file UTF-8 despite its zero bytes, and the s suffix at the end keeps the
    // text beyond the first of them.
    const loaded result = load(
        "\xEF\xBB\xBFt\n\n"
        "цел\nint\n"
        "цел\nlong\n"       // a later rule of the same key never applies
        "щ\nsh\n"
        "у\nu\n"
        "щ\nch\n"           // every character rule of a unit applies, in order
        "ab\0cd\nzero\n"    // compared up to its first zero unit
        "\0x\nnever\n"
        "q\0\none\n"
        "z\n\0\n"        // a value that converts to nothing is still a rule
        " \nblank\n"s);
    const rule_index index(result.chars, result.words);
    ASSERT_NE(index.find_word(u"цел"), nullptr);
    EXPECT_EQ(*index.find_word(u"цел"), "int");
    // Only the whole word matches, neither a longer nor a shorter one.
    EXPECT_EQ(index.find_word(u"целое"), nullptr);
    EXPECT_EQ(index.find_word(u"це"), nullptr);
    ASSERT_NE(index.find_word(u"ab"), nullptr);
    EXPECT_EQ(*index.find_word(u"ab"), "zero");
    EXPECT_EQ(index.find_word(u"abcd"), nullptr);
    // The key "\0x" is empty up to its zero unit, so its rule answers for nothing.
    EXPECT_EQ(index.find_word(u"x"), nullptr);
    ASSERT_NE(index.find_word(u"q"), nullptr);
    // "q\0" has two units and is therefore a word rule, yet it is found as the single letter.
    EXPECT_EQ(*index.find_word(u"q"), "one");
    const auto char_value = [&](char16_t unit) -> std::optional<std::string_view> {
        std::string_view value;
        if (!index.find_char(unit, value)) return std::nullopt;
        return value;
    };
    // The values of both rules are joined in file order, "sh" then "ch", whereas for words the
    // first rule wins.
    EXPECT_EQ(char_value(u'щ'), "shch");
    EXPECT_EQ(char_value(u'у'), "u");
    EXPECT_EQ(char_value(u' '), "blank");
    EXPECT_EQ(char_value(u'а'), std::nullopt);
    // An empty value still counts as found, unlike the std::nullopt of a unit without a rule.
    EXPECT_EQ(char_value(u'z'), "");
}

}  // namespace
}  // namespace xlatsrc
