// An index over the rule tables that answers as a walk of them from the
// front would: the first word rule of each key, and per unit the values of
// all its character rules joined in table order.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tables/rules.hpp"

namespace xlatsrc {

class rule_index {
public:
    rule_index(const char_table& chars, const word_table& words);

    // The value of the first word rule whose key, up to its first zero unit,
    // is exactly `word`; or null.
    const std::string* find_word(std::u16string_view word) const {
        if (words_.empty()) return nullptr;
        const auto it = words_.find(word);
        return it == words_.end() ? nullptr : &it->second;
    }

    // The joined values of the character rules for `unit`; or null when none names it.
    const std::string* find_char(char16_t unit) const {
        const auto& page = char_pages_[unit >> 8];
        return page ? (*page)[unit & 0xFF] : nullptr;
    }

private:
    struct key_hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const {
            return std::hash<std::u16string_view>{}(key);
        }
    };
    using char_page = std::array<const std::string*, 256>;

    std::unordered_map<std::u16string, std::string, key_hash, std::equal_to<>> words_;
    std::unordered_map<char16_t, std::string> char_values_;
    std::array<std::unique_ptr<char_page>, 256> char_pages_;
};

}  // namespace xlatsrc
