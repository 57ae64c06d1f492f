// The outputs of words met before, by their bytes in the input. Source text
// repeats its words, so the scanner keeps each word it spelled (or replaced
// by its word rule) with its output, and the next time the word is met
// copies that output whole instead of spelling it letter by letter. A word
// is kept in the slot its hash chooses, in place of whatever was there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "translate/byte_key.hpp"

namespace xlatsrc {

class word_cache {
public:
    static constexpr std::size_t max_output = 48;  // an output is copied as this many bytes
    static constexpr unsigned slot_bits = 12;

    struct entry {
        byte_key key;
        char output[max_output];
        std::uint8_t output_size;
    };

    // Off: no memory is taken until the cache is turned on.
    bool on() const { return slots_ != nullptr; }
    // Every slot empty. The slots come from zeroed memory: only those that
    // are used are ever touched.
    void turn_on() {
        if (on()) return;
        slots_.reset(static_cast<entry*>(std::calloc(std::size_t{1} << slot_bits, sizeof(entry))));
        if (!slots_) throw std::bad_alloc();
    }

    // The entry of `key`, whose hash (byte_key_maker) is `hash`, or null; the
    // cache is on. An empty slot holds the key of no word: its length is 0.
    const entry* find(const byte_key& key, std::uint64_t hash) const {
        const entry& slot = slots_[slot_of(hash)];
        return slot.key == key ? &slot : nullptr;
    }

    // The cache being on, keeps `key` with its output, `size` bytes (1 to max_output) at
    // `output`, from which max_output bytes are read.
    void add(const byte_key& key, std::uint64_t hash, const char* output, std::size_t size) {
        entry& slot = slots_[slot_of(hash)];
        slot.key = key;
        std::memcpy(slot.output, output, max_output);
        slot.output_size = static_cast<std::uint8_t>(size);
    }

private:
    static std::size_t slot_of(std::uint64_t hash) { return hash >> (64 - slot_bits); }

    struct release {
        void operator()(entry* slots) const { std::free(slots); }
    };
    std::unique_ptr<entry[], release> slots_;
};

}  // namespace xlatsrc
