/*
 * Answers whether a word is a C or C++ keyword by a binary search in a table that is sorted during
 * compilation, so a lookup needs no setup at run time and allocates nothing.
 */
#include "launcher/keywords.hpp"

#include <algorithm>
#include <array>

namespace xlatsrc {

namespace {

// The order here is free, as the search uses the sorted copy. The size must grow with the list:
// too small does not compile, and too large leaves empty entries that would make the empty word a
// keyword.
constexpr std::array<std::string_view, 97> keywords = {
    "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local", "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch",
    "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return", "co_yield", "concept", "const",
    "const_cast", "consteval", "constexpr", "constinit", "continue", "decltype", "default", "delete", "do",
    "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend",
    "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "nullptr", "operator",
    "private", "protected", "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short",
    "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
    "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union",
    "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "_BitInt", "_Decimal32", "_Decimal64",
};

// Sorted once, when compiled, for a binary search.
constexpr auto sorted_keywords = [] {
    auto sorted = keywords;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

}  // namespace

// The whole word must match, case included: "int" is found, "Int" and "integer" are not.
bool is_language_keyword(std::string_view word) {
    return std::binary_search(sorted_keywords.begin(), sorted_keywords.end(), word);
}

}  // namespace xlatsrc
