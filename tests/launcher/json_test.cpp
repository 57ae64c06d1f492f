// The JSON reader and writer on the documents compilers write: values come
// back as they were read, escapes decoded and written again, and text that
// is no JSON is refused.
#include <gtest/gtest.h>

#include <string>

#include "launcher/json.hpp"

namespace xlatsrc::test {
namespace {

TEST(json, writes_back_what_it_reads) {
    const struct {
        const char* name;
        std::string text;
        bool spaced;
    } cases[] = {
        {"gcc", R"([{"kind": "error", "locations": [{"caret": {"line": 3, "column": 9}}], "children": [], "ok": true}])", true},
        {"sarif", R"({"runs":[{"results":[],"version":"2.1.0","x":null,"y":false,"z":-1.5e3}]})", false},
        {"escapes", R"(["a\"b\\c\nd\te\u0001", "‘слово’"])", true},
        {"empty", R"({"a": {}, "b": []})", true},
    };
    for (const auto& c : cases) {
        const auto value = parse_json(c.text);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(write_json(*value, c.spaced), c.text) << c.name;
    }
}

TEST(json, decodes_escapes_and_finds_members) {
    const auto value = parse_json(R"( {"message": "\u2018x\u2019 \ud83d\ude00 \/", "line": 7} )");
    ASSERT_TRUE(value);
    ASSERT_NE(value->find("message"), nullptr);
    EXPECT_EQ(value->find("message")->text, "‘x’ \xF0\x9F\x98\x80 /");
    EXPECT_EQ(value->find("line")->text, "7");
    EXPECT_EQ(value->find("column"), nullptr);
}

TEST(json, refuses_what_is_no_json) {
    for (const char* text : {"", "[", "{\"a\" 1}", "[1,]x", "{\"a\": \"b}", "[\"\\x\"]", "[tru]", "[1] [2]",
                             "{\"a\": \"\\ud83d\\u0041\"}"})
        EXPECT_FALSE(parse_json(text)) << text;
    EXPECT_FALSE(parse_json(std::string(100000, '['))) << "deep nesting";
}

}  // namespace
}  // namespace xlatsrc::test
