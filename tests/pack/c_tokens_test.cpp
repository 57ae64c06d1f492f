// first_non_token on the forms of C and C++ a value may take, and on what
// is none of them.
#include <gtest/gtest.h>

#include <optional>

#include "pack/c_tokens.hpp"
#include "text/locale.hpp"

namespace xlatsrc {
namespace {

struct token_case {
    std::u16string_view text;
    std::optional<std::size_t> first_bad;  // nothing: all tokens
};

const token_case token_cases[] = {
    {u"int", {}},
    {u"#include", {}},
    {u"std::cout", {}},
    {u"unsigned long long", {}},
    {u"\tconst ", {}},
    {u"_Bool", {}},
    {u"число", {}},                       // identifiers of any script
    {u"e\u0301t\u00E9", {}},              // with combining marks
    {u"0x1p-3 1'000'000 .5e+10 0b1010u", {}},
    {u"u8\"\u043F\u0440\u0438\" L'x' U\"\\\"\" '\\''", {}},
    {u"R\"x(a)\"b)x\"", {}},
    {u"%:%: <: :> <% %> ... ->* <=> >>= ::", {}},
    {u"a$b", 1},
    {u"@", 0},
    {u"`x`", 0},
    {u"\\n", 0},
    {u"\"open", 0},
    {u"'x", 0},
    {u"R\"x(never closed)\"", 0},
    {u"a // comment", 2},
    {u"a /* comment */", 2},
    {u"a\u3000b", 1},                     // a full-width blank
    {u"a\u00A0b", 1},                     // a no-break space
    {u"x\u200Dy", 1},                     // a joiner is no letter
    {u"\u00AB\u00BB", 0},                 // quotation marks of prose
    {u"a\u0001", 1},
};

TEST(first_non_token, finds_the_first_unit_that_begins_no_token) {
    const char_classes classes(select_locale("C.UTF-8", {}));
    for (const token_case& c : token_cases) {
        const auto found = first_non_token(c.text, classes);
        EXPECT_EQ(found, c.first_bad) << testing::PrintToString(std::u16string(c.text));
    }
}

}  // namespace
}  // namespace xlatsrc
