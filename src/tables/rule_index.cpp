/*
 * Builds the lookup structures once from the rule tables: a hash table for words, and one string
 * pool with pages of offsets for characters.
 */
#include "tables/rule_index.hpp"

#include <algorithm>
#include <unordered_map>

namespace xlatsrc {

rule_index::rule_index(const char_table& chars, const word_table& words) {
    if (!words.empty()) {
        // At least half the slots stay empty, so each probe run meets an empty one and ends; 9
        // rules need 18 slots and get 32. A power of two lets slot_mask_ replace a division.
        std::size_t slots = 16;
        while (slots < 2 * words.size()) slots *= 2;
        word_slots_.assign(slots, slot{0, 0});
        slot_mask_ = slots - 1;
        for (const word_rule& rule : words)
            add_word(std::u16string_view(rule.key).substr(0, rule.key.find(u'\0')), rule.value);
    }
    // Join each unit's values in table order, then pool them.
    std::unordered_map<char16_t, std::string> values;
    for (const char_rule& rule : chars) values[rule.unit] += rule.value;
    for (const auto& [unit, value] : values) {
        // Unit 0x0435 lies in page 0x04 at entry 0x35; pages without rules stay null.
        auto& page = char_pages_[unit >> 8];
        if (!page) page = std::make_unique<char_page>();
        (*page)[unit & 0xFF] = {static_cast<std::uint32_t>(char_pool_.size()),
                                static_cast<std::uint32_t>(value.size())};
        char_pool_ += value;
        longest_char_value_ = std::max(longest_char_value_, value.size());
    }
}

void rule_index::add_word(std::u16string_view key, const std::string& value) {
    const std::uint32_t hash = hash_of(key);
    std::size_t i = first_slot(hash);
    for (; word_slots_[i].entry != 0; i = (i + 1) & slot_mask_) {
        const slot& s = word_slots_[i];
        if (s.hash == hash && word_entries_[s.entry - 1].first == key) return;  // the first rule of a key wins
    }
    word_entries_.emplace_back(key, &value);
    // The size after the append is the entry's index plus one, leaving 0 to mean empty.
    word_slots_[i] = {hash, static_cast<std::uint32_t>(word_entries_.size())};
}

}  // namespace xlatsrc
