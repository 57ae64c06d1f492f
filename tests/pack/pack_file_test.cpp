// read_pack gives exactly the rules that the translator's own loader reads,
// from every shipped pack and from the odd forms of the format, and stops
// where the loader stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "pack/pack_file.hpp"
#include "support/files.hpp"
#include "support/load_definition.hpp"

namespace xlatsrc::test {
namespace {

std::string utf16(std::u16string_view text, bool little_endian) {
    std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += little_endian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Both readers on `bytes`: the same rules in the same order, or both stop.
void expect_same_rules(const std::string& bytes, const std::string& what) {
    const pack_file pack = read_pack(bytes);
    loaded_definition loaded;
    try {
        loaded = load_definition(bytes);
    } catch (const std::runtime_error& error) {
        ASSERT_TRUE(pack.fault) << what;
        EXPECT_EQ(pack.fault->message, error.what()) << what;
        return;
    }
    ASSERT_FALSE(pack.fault) << what;
    std::size_t chars = 0, words = 0;
    for (const pack_rule& rule : pack.rules) {
        if (rule.is_char_rule()) {
            ASSERT_LT(chars, loaded.chars.size()) << what;
            EXPECT_EQ(rule.key[0], loaded.chars[chars].unit) << what;
            EXPECT_EQ(utf8_of(rule.value), loaded.chars[chars++].value) << what;
        } else {
            ASSERT_LT(words, loaded.words.size()) << what;
            EXPECT_EQ(rule.key, loaded.words[words].key) << what;
            EXPECT_EQ(utf8_of(rule.value), loaded.words[words++].value) << what;
        }
    }
    EXPECT_EQ(chars, loaded.chars.size()) << what;
    EXPECT_EQ(words, loaded.words.size()) << what;
}

TEST(read_pack, reads_every_shipped_pack_as_the_translator_does) {
    for (const auto& entry : std::filesystem::directory_iterator(source_dir() / "definitions"))
        if (entry.path().extension() == ".def") expect_same_rules(read_file(entry.path()), entry.path().string());
}

TEST(read_pack, reads_the_odd_forms_as_the_translator_does) {
    const std::u16string text = u"T\r\n\r\n\r\nцел\r\nint\nж\rzh\r\r\n\n  \n \nпока\nwhile";
    expect_same_rules(utf16(text, true), "UTF-16LE");
    expect_same_rules(utf16(text, false), "UTF-16BE");
    for (const char* bytes : {"T\n\nцел\nint\nпока\n", "T\n\nцел\n\nint\n", "T\n\nцел\nint\n\xC3", "",
                              "T", "\xEF\xBB\xBFT\n\n\n\nцел\nint\n\n"})
        expect_same_rules(bytes, bytes);
}

// Each rule's line is that of its key, counted as the editor shows them.
TEST(read_pack, gives_each_rule_the_line_of_its_key) {
    const pack_file pack = read_pack("T\r\n\r\n\r\nцел\r\nint\rж\nzh\n\n\nпока\nwhile\n");
    ASSERT_EQ(pack.rules.size(), 3u);
    EXPECT_EQ(pack.rules[0].line, 4u);
    EXPECT_EQ(pack.rules[1].line, 6u);
    EXPECT_EQ(pack.rules[2].line, 10u);
}

}  // namespace
}  // namespace xlatsrc::test
