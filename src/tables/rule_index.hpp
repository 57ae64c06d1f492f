// An index over the rule tables that answers as a walk of them from the
// front would: the first word rule of each key, and per unit the values of
// all its character rules joined in table order.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "tables/rules.hpp"

namespace xlatsrc {

class rule_index {
public:
    // The index refers to the word rules: `words` must outlive it.
    rule_index(const char_table& chars, const word_table& words);

    // The hash of a word, taken a unit at a time over all its units: start
    // with word_hash_seed, then hash = next_word_hash(hash, unit) for each unit.
    static constexpr std::uint32_t word_hash_seed = 2166136261u;  // FNV-1a over the units
    static std::uint32_t next_word_hash(std::uint32_t hash, char16_t unit) {
        return (hash ^ unit) * 16777619u;
    }

    // The value of the first word rule whose key, up to its first zero unit,
    // is exactly `word`; or null.
    const std::string* find_word(std::u16string_view word) const {
        return find_word(word, hash_of(word));
    }
    // The same, with the word's hash already taken.
    const std::string* find_word(std::u16string_view word, std::uint32_t hash) const {
        if (word_slots_.empty()) return nullptr;
        for (std::size_t i = first_slot(hash);; i = (i + 1) & slot_mask_) {
            const slot& s = word_slots_[i];
            if (s.entry == 0) return nullptr;
            if (s.hash == hash && same_units(word_entries_[s.entry - 1].first, word))
                return word_entries_[s.entry - 1].second;
        }
    }

    // The number of distinct keys.
    std::size_t word_count() const { return word_entries_.size(); }

    // Each distinct key (up to its first zero unit) with the value of its
    // first word rule, in table order.
    template <class Visit>
    void for_each_word(Visit visit) const {
        for (const auto& [key, value] : word_entries_) visit(key, *value);
    }

    // The joined values of the character rules for `unit`; false when none
    // names it.
    bool find_char(char16_t unit, std::string_view& value) const {
        const auto& page = char_pages_[unit >> 8];
        if (!page) return false;
        const char_entry& entry = (*page)[unit & 0xFF];
        if (entry.size == no_entry) return false;
        value = {char_pool_.data() + entry.offset, entry.size};
        return true;
    }

    // The length of the longest joined character value.
    std::size_t longest_char_value() const { return longest_char_value_; }


private:
    // Open addressing over the distinct keys; a miss, the common case for
    // identifiers, costs one hash and usually one probe.
    struct slot {
        std::uint32_t hash;
        std::uint32_t entry;  // index into word_entries_ plus one; 0: empty
    };
    struct char_entry {
        std::uint32_t offset = 0;     // in char_pool_
        std::uint32_t size = no_entry;
    };
    static constexpr std::uint32_t no_entry = 0xFFFFFFFF;
    using char_page = std::array<char_entry, 256>;

    // Where a word's probes begin. The low bits of the hash depend only on
    // the low bits of the units, so units alike in them would gather in a
    // few slots; mixed first, every bit of the hash moves every bit of the
    // slot (the finaliser of MurmurHash3).
    std::size_t first_slot(std::uint32_t hash) const {
        hash ^= hash >> 16;
        hash *= 0x85EBCA6Bu;
        hash ^= hash >> 13;
        hash *= 0xC2B2AE35u;
        hash ^= hash >> 16;
        return hash & slot_mask_;
    }
    static std::uint32_t hash_of(std::u16string_view key) {
        std::uint32_t hash = word_hash_seed;
        for (const char16_t unit : key) hash = next_word_hash(hash, unit);
        return hash;
    }
    void add_word(std::u16string_view key, const std::string& value);
    // Equality of unit strings, inline: keys are short.
    static bool same_units(std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // Each distinct key (up to its first zero unit) and its first value, in the tables.
    std::vector<std::pair<std::u16string_view, const std::string*>> word_entries_;
    std::vector<slot> word_slots_;
    std::size_t slot_mask_ = 0;
    std::string char_pool_;  // every unit's joined values
    std::size_t longest_char_value_ = 0;
    std::array<std::unique_ptr<char_page>, 256> char_pages_;
};

}  // namespace xlatsrc
