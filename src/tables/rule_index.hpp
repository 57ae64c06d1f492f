// An index over the rule tables that answers as a walk of them from the
// front would: the first word rule of each key, and per unit the values of
// all its character rules joined in table order.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tables/rules.hpp"

namespace xlatsrc {

class rule_index {
public:
    rule_index(const char_table& chars, const word_table& words);

    // The value of the first word rule whose key, up to its first zero unit,
    // is exactly `word`; or null.
    const std::string* find_word(std::u16string_view word) const {
        if (word_slots_.empty()) return nullptr;
        const std::uint32_t hash = hash_of(word);
        for (std::size_t i = hash & slot_mask_;; i = (i + 1) & slot_mask_) {
            const slot& s = word_slots_[i];
            if (s.entry == 0) return nullptr;
            if (s.hash == hash && word_entries_[s.entry - 1].first == word)
                return &word_entries_[s.entry - 1].second;
        }
    }

    // The joined values of the character rules for `unit`; or null when none names it.
    const std::string* find_char(char16_t unit) const {
        const auto& page = char_pages_[unit >> 8];
        return page ? (*page)[unit & 0xFF] : nullptr;
    }

private:
    // Open addressing over the distinct keys; a miss, the common case for
    // identifiers, costs one hash and usually one probe.
    struct slot {
        std::uint32_t hash;
        std::uint32_t entry;  // index into word_entries_ plus one; 0: empty
    };
    using char_page = std::array<const std::string*, 256>;

    static std::uint32_t hash_of(std::u16string_view key) {
        std::uint32_t hash = 2166136261u;  // FNV-1a over the units
        for (const char16_t unit : key) hash = (hash ^ unit) * 16777619u;
        return hash;
    }
    void add_word(std::u16string_view key, const std::string& value);

    std::vector<std::pair<std::u16string, std::string>> word_entries_;
    std::vector<slot> word_slots_;
    std::size_t slot_mask_ = 0;
    std::unordered_map<char16_t, std::string> char_values_;
    std::array<std::unique_ptr<char_page>, 256> char_pages_;
};

}  // namespace xlatsrc
