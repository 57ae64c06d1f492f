// Every pack in definitions/: how it is stored, what it covers, and that its
// keys are words the translator replaces whole.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "e2e/xlatsrc_run.hpp"
#include "packs/packs.hpp"
#include "tables/definition_stream.hpp"

namespace xlatsrc::test {
namespace {

class pack_content : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        bytes_ = read_file(pack_path(GetParam()));
        pack_ = load_pack(bytes_);
    }
    std::string bytes_;
    loaded_pack pack_;
};

std::vector<std::string_view> required_values() {
    std::set<std::string_view> values(c_keywords.begin(), c_keywords.end());
    values.insert(cpp_keywords.begin(), cpp_keywords.end());
    values.insert(directives.begin(), directives.end());
    values.insert(standard_names.begin(), standard_names.end());
    return {values.begin(), values.end()};
}

TEST_P(pack_content, is_utf8_with_its_mark_a_title_and_an_empty_locale_line) {
    ASSERT_EQ(bytes_.substr(0, 3), "\xEF\xBB\xBF");
    memory_source file(bytes_);
    definition_stream stream(file);
    EXPECT_EQ(stream.format(), definition_encoding::utf8);
    std::u16string title, locale;
    read_wide_line(stream, title);
    read_wide_line(stream, locale);
    EXPECT_FALSE(title.empty());
    // An empty line 2 writes the user's own encoding, UTF-8 or ANSI alike.
    EXPECT_EQ(utf8(locale), "");
}

TEST_P(pack_content, translates_into_every_keyword_directive_and_standard_name_once) {
    std::map<std::string, int> uses;
    for (const word_rule& rule : pack_.words) ++uses[rule.value];
    for (const std::string_view value : required_values())
        EXPECT_TRUE(uses.count(std::string(value))) << "no native word for " << value;
    for (const auto& [value, count] : uses) EXPECT_EQ(count, 1) << value;
}

TEST_P(pack_content, values_are_c_spellings_and_transliterations_identifier_letters) {
    const std::regex c_spelling("#?[A-Za-z_][A-Za-z0-9_]*");
    const std::regex identifier_letters("[A-Za-z][A-Za-z0-9]*");
    for (const word_rule& rule : pack_.words)
        EXPECT_TRUE(std::regex_match(rule.value, c_spelling)) << utf8(rule.key) << " -> " << rule.value;
    for (const char_rule& rule : pack_.chars)
        EXPECT_TRUE(std::regex_match(rule.value, identifier_letters))
            << utf8(std::u16string(1, rule.unit)) << " -> " << rule.value;
}

TEST_P(pack_content, keys_are_unique_and_never_a_c_or_cpp_spelling) {
    std::set<std::string> english;
    for (const auto* list : {&c_keywords, &cpp_keywords, &directives, &standard_names})
        english.insert(list->begin(), list->end());
    for (const word_rule& rule : pack_.words) english.insert(rule.value);

    std::set<std::u16string> keys;
    for (const word_rule& rule : pack_.words) {
        EXPECT_TRUE(keys.insert(rule.key).second) << "two rules for " << utf8(rule.key);
        EXPECT_FALSE(english.count(utf8(rule.key))) << utf8(rule.key) << " is a C/C++ spelling";
    }
    std::set<char16_t> units;
    for (const char_rule& rule : pack_.chars)
        EXPECT_TRUE(units.insert(rule.unit).second)
            << "two character rules for " << utf8(std::u16string(1, rule.unit));
}

TEST_P(pack_content, keys_are_composed_as_typed_text_is) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (const word_rule& rule : pack_.words) {
        const icu::UnicodeString key(rule.key.data(), static_cast<int32_t>(rule.key.size()));
        EXPECT_TRUE(nfc->isNormalized(key, status)) << utf8(rule.key);
    }
}

TEST_P(pack_content, a_letter_with_a_rule_has_one_for_its_other_case_too) {
    std::map<char16_t, std::string> values;
    for (const char_rule& rule : pack_.chars) values[rule.unit] = rule.value;
    const std::regex lower("[a-z][a-z0-9]*");
    const std::regex capitalised("[A-Z][a-z0-9]*");
    for (const auto& [unit, value] : values) {
        const auto other = static_cast<char16_t>(u_isupper(unit) ? u_tolower(unit) : u_toupper(unit));
        const std::string letter = utf8(std::u16string(1, unit));
        // An ASCII letter (the I of Turkish ı) already stands in an
        // identifier, and a rule for it would change every English name.
        if (other != unit && other >= 0x80) {
            EXPECT_TRUE(values.count(other)) << letter << " has no rule for its other case";
        }
        EXPECT_TRUE(std::regex_match(value, u_isupper(unit) ? capitalised : lower)) << letter << " -> " << value;
    }
}

// Every key on a line of its own, through the program: each must come out as
// its value, so each is one word as the translator forms words, and no rule
// before it takes the word.
TEST_P(pack_content, each_key_is_one_word_the_program_replaces_whole) {
    std::string source, expected;
    for (const word_rule& rule : pack_.words) {
        source += utf8(rule.key) + "\n";
        expected += rule.value + "\n";
    }
    temp_dir dir;
    write_file(dir / "keys.c", source);
    const auto result = run_xlatsrc(dir, {"keys.c", "out.c", pack_path(GetParam()).string()});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read_file(dir / "out.c"), expected + " ");
}

// The format's original encoding is UTF-16LE with its mark: the same pack in
// it must load the same rules.
TEST_P(pack_content, loads_the_same_rules_from_utf16le) {
    const std::string_view text = std::string_view(bytes_).substr(3);
    const icu::UnicodeString units =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string utf16le = "\xFF\xFE";
    for (int32_t i = 0; i < units.length(); ++i) {
        utf16le.push_back(static_cast<char>(units.charAt(i) & 0xFF));
        utf16le.push_back(static_cast<char>(units.charAt(i) >> 8));
    }
    const loaded_pack wide = load_pack(utf16le);
    EXPECT_EQ(wide.locale.name, pack_.locale.name);
    ASSERT_EQ(wide.words.size(), pack_.words.size());
    for (std::size_t i = 0; i < wide.words.size(); ++i) {
        EXPECT_EQ(wide.words[i].key, pack_.words[i].key) << i;
        EXPECT_EQ(wide.words[i].value, pack_.words[i].value) << i;
    }
    ASSERT_EQ(wide.chars.size(), pack_.chars.size());
    for (std::size_t i = 0; i < wide.chars.size(); ++i) {
        EXPECT_EQ(wide.chars[i].unit, pack_.chars[i].unit) << i;
        EXPECT_EQ(wide.chars[i].value, pack_.chars[i].value) << i;
    }
}

// A pack ships with the record of its language review beside it.
TEST_P(pack_content, has_a_review_record) {
    const auto record = pack_path(GetParam()).parent_path() / "reviews" / (GetParam() + ".md");
    ASSERT_TRUE(std::filesystem::is_regular_file(record)) << record;
    EXPECT_FALSE(read_file(record).empty()) << record;
}

INSTANTIATE_TEST_SUITE_P(packs, pack_content, testing::ValuesIn(pack_names()),
                         [](const auto& info) { return test_name(info.param); });

}  // namespace
}  // namespace xlatsrc::test
