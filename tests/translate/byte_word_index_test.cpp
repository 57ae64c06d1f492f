// Word rules found from a word's bytes in the input encoding must be exactly
// those the rule index finds from its units.
#include "translate/byte_word_index.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tables/rule_index.hpp"

namespace xlatsrc {
namespace {

struct lookup_case {
    const char* name;
    const encoding* enc;
    std::string word;      // bytes in the input encoding
    const char* expected;  // the value, or null for no rule
};

const word_table rules_for_lookups = {
    {u"цел", "int"},
    {u"цел", "long"},  // the first rule of a key wins
    {u"abcdefgh", "eight"},
    {u"abcdefghi", "nine"},  // shares its first eight bytes with the key before
    {u"abcdefghijklmnop", "sixteen"},
    {u"abcdefghijklmnopq", "seventeen"},
    {u"абвгдеёжзийклмно", "thirty-two bytes"},
    {u"ab\0cd", "cut"},  // a key holds up to its first zero unit
    {u"中文", "han"},     // three-byte characters: never in a word spelled from the tables
};

const lookup_case lookups[] = {
    {"key", &utf8_encoding(), "цел", "int"},
    {"prefix of a key", &utf8_encoding(), "це", nullptr},
    {"key as a prefix", &utf8_encoding(), "целый", nullptr},
    {"eight bytes", &utf8_encoding(), "abcdefgh", "eight"},
    {"nine bytes", &utf8_encoding(), "abcdefghi", "nine"},
    {"nine bytes, last differs", &utf8_encoding(), "abcdefghj", nullptr},
    {"sixteen bytes", &utf8_encoding(), "abcdefghijklmnop", "sixteen"},
    {"seventeen bytes", &utf8_encoding(), "abcdefghijklmnopq", "seventeen"},
    {"seventeen bytes, last differs", &utf8_encoding(), "abcdefghijklmnopr", nullptr},
    {"thirty-two bytes", &utf8_encoding(), "абвгдеёжзийклмно", "thirty-two bytes"},
    {"thirty-two bytes, last differs", &utf8_encoding(), "абвгдеёжзийклмнп", nullptr},
    {"key cut at a zero unit", &utf8_encoding(), "ab", "cut"},
    {"one byte", &utf8_encoding(), "a", nullptr},
    {"CP1251 key", find_code_page(1251), "\xF6\xE5\xEB", "int"},
    {"CP1251 prefix", find_code_page(1251), "\xF6\xE5", nullptr},
    {"CP1251 ASCII key", find_code_page(1251), "abcdefghi", "nine"},
    {"C locale key", &c_encoding(), "abcdefgh", "eight"},
};

TEST(byte_word_index, finds_what_the_rule_index_finds) {
    const rule_index rules({}, rules_for_lookups);
    for (const lookup_case& c : lookups) {
        const byte_word_index index(rules, *c.enc);
        ASSERT_TRUE(index.usable()) << c.name;
        // Bytes after the word are read: they must not count.
        std::string padded = c.word + std::string(byte_word_index::max_bytes, 'x');
        const std::string_view value =
            index.find(reinterpret_cast<const unsigned char*>(padded.data()), c.word.size());
        if (c.expected == nullptr)
            EXPECT_EQ(value.data(), nullptr) << c.name;
        else
            EXPECT_TRUE(value.data() != nullptr && value == c.expected) << c.name;
    }
}

TEST(byte_word_index, many_keys_are_all_found) {
    word_table words;
    for (int i = 0; i < 20000; ++i) {
        const std::u16string key = {u'w', static_cast<char16_t>(u'а' + i % 32), static_cast<char16_t>(u'0' + i / 32 % 10),
                                    static_cast<char16_t>(u'A' + i / 320)};
        std::string value = "v";  // not "v" + ...: GCC 12 warns falsely of an overlapping copy at -O3
        value += std::to_string(i);
        words.push_back({key, value});
    }
    const rule_index rules({}, words);
    const byte_word_index index(rules, utf8_encoding());
    for (const auto& rule : words) {
        std::string bytes;
        for (const char16_t unit : rule.key) {
            if (unit < 0x80) {
                bytes += static_cast<char>(unit);
            } else {
                bytes += static_cast<char>(0xC0 | unit >> 6);
                bytes += static_cast<char>(0x80 | (unit & 0x3F));
            }
        }
        bytes += std::string(byte_word_index::max_bytes, '\0');
        const std::string_view value = index.find(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  bytes.size() - byte_word_index::max_bytes);
        const std::string* expected = rules.find_word(rule.key);
        ASSERT_TRUE(expected != nullptr && value.data() != nullptr && value == *expected) << rule.value;
    }
}

// A code page in which two bytes give the same letter: a word's bytes do not
// tell its units, so the index is not to be used for a key holding it.
TEST(byte_word_index, is_unusable_where_bytes_do_not_tell_a_keys_units) {
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> table{};
        for (unsigned byte = 0; byte < 0x80; ++byte) table[byte] = static_cast<char16_t>(byte);
        for (unsigned byte = 0x80; byte < 0x100; ++byte) table[byte] = static_cast<char16_t>(0x0400 + byte - 0x80);
        table[0xFF] = 0x0400;  // the same letter as byte 0x80
        return table;
    }();
    const encoding doubled{9999, encoding_kind::single_byte, "doubled", units.data()};
    // The index refers to the word rules: they outlive it.
    const word_table plain_words = {{u"ab", "x"}, {u"\u0401\u0402", "y"}};
    const word_table ambiguous_words = {{u"ab", "x"}, {u"\u0400b", "y"}};
    const rule_index plain({}, plain_words), ambiguous({}, ambiguous_words);
    EXPECT_TRUE(byte_word_index(plain, doubled).usable());
    EXPECT_FALSE(byte_word_index(ambiguous, doubled).usable());
}

}  // namespace
}  // namespace xlatsrc
