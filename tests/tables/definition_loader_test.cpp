// The loader's steps: the bound before a byte is read, the header, and the
// rules that load whatever locale line 2 names once it is skipped.
#include "tables/definition_loader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/located_error.hpp"

namespace xlatsrc {
namespace {

// A source that must not be touched: a read is itself the test failure, and the 0 merely gives the
// caller an answer.
class unread_source final : public byte_source {
public:
    std::optional<std::size_t> read(std::span<unsigned char>) override {
        ADD_FAILURE() << "read";
        return 0;
    }
};

TEST(definition_loader, refuses_a_file_known_too_large_before_reading_it) {
    unread_source file;
    try {
        // The size given beside the source is one byte past the bound, which has to be enough for
        // the constructor to refuse.
        definition_loader loader(file, max_definition_bytes + 1);
        FAIL() << "no failure";
    } catch (const definition_read_error& failure) {
        EXPECT_STREQ(failure.what(), "Cannot read file.");
        EXPECT_EQ(failure.reason(), larger_than_text(max_definition_bytes));
    }
}

TEST(definition_loader, loads_the_rules_after_a_header_read_or_skipped) {
    const std::string text = "title\nno-such-locale\nx\ny\nabc\ndef\n";
    const narrow_encoder utf8(utf8_encoding());
    {
        memory_source file(text);
        definition_loader loader(file);
        try {
            loader.read_header(utf8, {"C.UTF-8", 0});
            FAIL() << "no failure";
        } catch (const located_error& failure) {
            EXPECT_EQ(failure.line(), 2u);
        }
    }
    memory_source file(text);
    definition_loader loader(file);
    loader.skip_header();
    loader.read_rules(utf8);
    std::string_view value;
    // A key of one unit, "x", lands among the character rules, and the longer "abc" among the word
    // rules.
    ASSERT_TRUE(loader.rules().find_char(u'x', value));
    EXPECT_EQ(value, "y");
    ASSERT_NE(loader.rules().find_word(u"abc"), nullptr);
    EXPECT_EQ(*loader.rules().find_word(u"abc"), "def");
}

}  // namespace
}  // namespace xlatsrc
