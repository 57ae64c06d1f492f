// The English side of a pack: the C23 and C++23 keywords, the preprocessor
// directives, and the library names the packs translate, each with the
// group it is listed under in the packs' documentation.
#pragma once

#include <span>
#include <string_view>

namespace xlatsrc {

enum class word_group {
    preprocessor,
    types,
    qualifiers_and_storage,
    user_defined_types,
    control_flow,
    operators,
    constants,
    classes_and_templates,
    casts,
    exceptions,
    coroutines,
    alternative_tokens,
    c_underscore_spellings,
    c_library,
    cpp_library,
};

// What a spelling is to the compiler; several may hold (`alignas`).
enum word_kind : unsigned {
    c_keyword = 1,         // a keyword of C23
    cpp_keyword = 2,       // a keyword of C++23, the alternative tokens included
    directive = 4,         // a directive as a `#` word, and `defined`
    library_name = 8,      // a name of the C or C++ standard library
    expression_macro = 16,  // an object-like macro that expands to an expression: a
                            // variable of its name does not compile
    in_every_pack = 32      // one of the words every pack in definitions/ translates
};

struct english_word {
    std::string_view spelling;
    word_group group;
    unsigned kinds;
};

// Every word, in the order of the documentation's lists.
std::span<const english_word> english_words();

// The word of this spelling, or null.
const english_word* find_english_word(std::string_view spelling);

// The heading of a group in the documentation ("Control flow").
std::string_view group_title(word_group group);

}  // namespace xlatsrc
