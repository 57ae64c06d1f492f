#include "translate/word_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace xlatsrc {
namespace {

// The key of `word`, read from a copy padded so that a whole key can be read.
byte_key key_of(const byte_key_maker& keys, const std::string& word) {
    const std::string padded = word + std::string(byte_key::max_bytes, 'x');
    return keys.of(reinterpret_cast<const unsigned char*>(padded.data()), word.size());
}

std::string padded_output(const std::string& output) {
    return output + std::string(word_cache::max_output, '#');
}

TEST(word_cache, keeps_each_word_with_its_output) {
    const byte_key_maker keys;
    word_cache cache;
    EXPECT_FALSE(cache.on());
    cache.turn_on();
    ASSERT_TRUE(cache.on());
    // Lengths around the eight-byte parts of a key, prefixes of one another,
    // and outputs of one byte and of the most that is kept.
    const struct {
        std::string word, output;
    } words[] = {{"a", "b"},
                 {"ab", "int"},
                 {"abcdefgh", "eight"},
                 {"abcdefghi", "nine"},
                 {"\xD1\x86\xD0\xB5\xD0\xBB", "int"},
                 {std::string(31, 'q'), std::string(48, 'o')},
                 {std::string(32, 'q'), "32"}};
    for (const auto& word : words) {
        const byte_key key = key_of(keys, word.word);
        EXPECT_EQ(cache.find(key, byte_key_maker::hash_of(key)), nullptr) << word.word;
        const std::string output = padded_output(word.output);
        cache.add(key, byte_key_maker::hash_of(key), output.data(), word.output.size());
    }
    for (const auto& word : words) {
        const byte_key key = key_of(keys, word.word);
        const word_cache::entry* found = cache.find(key, byte_key_maker::hash_of(key));
        ASSERT_NE(found, nullptr) << word.word;  // no two of these words share a slot
        EXPECT_EQ(std::string(found->output, found->output_size), word.output) << word.word;
    }
}

TEST(word_cache, a_word_takes_the_slot_of_another_and_is_never_taken_for_it) {
    const byte_key_maker keys;
    word_cache cache;
    cache.turn_on();
    const byte_key first = key_of(keys, "w0");
    const auto slot_of = [](std::uint64_t hash) { return hash >> (64 - word_cache::slot_bits); };
    // A second word whose hash chooses the same slot.
    std::string other;
    for (int i = 1; other.empty(); ++i) {
        const std::string word = "w" + std::to_string(i);
        const byte_key key = key_of(keys, word);
        if (slot_of(byte_key_maker::hash_of(key)) == slot_of(byte_key_maker::hash_of(first))) other = word;
    }
    const byte_key second = key_of(keys, other);
    const std::string first_output = padded_output("first"), second_output = padded_output("second");
    cache.add(first, byte_key_maker::hash_of(first), first_output.data(), 5);
    EXPECT_EQ(cache.find(second, byte_key_maker::hash_of(second)), nullptr);
    cache.add(second, byte_key_maker::hash_of(second), second_output.data(), 6);
    EXPECT_EQ(cache.find(first, byte_key_maker::hash_of(first)), nullptr);
    const word_cache::entry* found = cache.find(second, byte_key_maker::hash_of(second));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->output, found->output_size), "second");
}

}  // namespace
}  // namespace xlatsrc
