#include "tables/rule_index.hpp"

namespace xlatsrc {

rule_index::rule_index(const char_table& chars, const word_table& words) {
    for (const word_rule& rule : words) {
        const std::u16string_view key = std::u16string_view(rule.key).substr(0, rule.key.find(u'\0'));
        words_.try_emplace(std::u16string(key), rule.value);  // the first rule of a key wins
    }
    for (const char_rule& rule : chars) char_values_[rule.unit] += rule.value;
    // Node-based map: the values stay where they are while pages point at them.
    for (const auto& [unit, value] : char_values_) {
        auto& page = char_pages_[unit >> 8];
        if (!page) page = std::make_unique<char_page>();
        (*page)[unit & 0xFF] = &value;
    }
}

}  // namespace xlatsrc
