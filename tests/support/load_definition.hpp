// A definition file loaded from memory as the program loads it, with the
// environment's locale "C.UTF-8".
#pragma once

#include <string_view>

#include "tables/rules.hpp"
#include "text/locale.hpp"

namespace xlatsrc::test {

struct loaded_definition {
    locale_info locale;
    char_table chars;
    word_table words;
};

// Throws what the reader throws.
loaded_definition load_definition(std::string_view bytes);

}  // namespace xlatsrc::test
