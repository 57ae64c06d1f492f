// The rules of a definition file, in file order with duplicates kept.
#pragma once

#include <string>
#include <vector>

namespace xlatsrc {

// Replaces one unit inside words that no word rule matches.
struct char_rule {
    char16_t unit;
    std::string value;  // narrow text of the definition locale
};

// Replaces a whole word.
struct word_rule {
    std::u16string key;  // two or more units
    std::string value;   // narrow text of the definition locale
};

using char_table = std::vector<char_rule>;
using word_table = std::vector<word_rule>;

}  // namespace xlatsrc
