#include "translate/word_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace xlatsrc {
namespace {

// Text padded so that a whole key can be read.
std::string padded(const std::string& text) {
    std::string bytes = text;
    bytes.append(64, '\0');
    return bytes;
}

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The entry that the cache finds for `word`, found alike by its AVX2 form
// where the processor has it.
const word_cache::entry* find_in(const word_cache& cache, const std::string& word) {
    const std::string text = padded(word);
    const word_cache::entry* const found = cache.find(bytes(text), word.size());
#ifdef XLATSRC_X86_VECTORS
    if (processor_has_avx2()) {
        EXPECT_EQ(cache.find_avx2(bytes(text), word.size()), found) << word;
    }
#endif
    return found;
}

TEST(word_cache, keeps_each_word_with_its_output) {
    word_cache cache;
    // Lengths around the eight-byte parts of a key, prefixes of one another,
    // and outputs of one byte and of the most that is kept.
    const struct {
        std::string word, output;
    } words[] = {{"a", "b"},
                 {"ab", "int"},
                 {"abcdefgh", "eight"},
                 {"abcdefghi", "nine"},
                 {"\xD1\x86\xD0\xB5\xD0\xBB", "int"},
                 {std::string(31, 'q'), std::string(word_cache::max_output, 'o')},
                 {std::string(32, 'q'), "32"}};
    const auto find = [&](const std::string& word) { return find_in(cache, word); };
    for (const auto& word : words) {
        EXPECT_EQ(find(word.word), nullptr) << word.word;
        const std::string text = padded(word.word), output = padded(word.output);
        cache.add(bytes(text), word.word.size(), output.data(), word.output.size());
    }
    for (const auto& word : words) {
        const word_cache::entry* found = find(word.word);
        ASSERT_NE(found, nullptr) << word.word;  // no two of these words share a slot
        EXPECT_EQ(std::string(found->output, found->output_size), word.output) << word.word;
    }
    // An empty slot is never taken for a word.
    EXPECT_EQ(find("zz"), nullptr);
}

TEST(word_cache, a_word_takes_the_slot_of_another_and_is_never_taken_for_it) {
    word_cache cache;
    const byte_key_maker keys;
    const auto slot_of = [&](const std::string& word) {
        const std::string text = padded(word);
        return keys.hash_of(bytes(text), word.size()) >> (64 - word_cache::slot_bits);
    };
    const auto find = [&](const std::string& word) { return find_in(cache, word); };
    // A second word whose hash chooses the slot of the first (built without
    // a concatenation, of which GCC 12 at -O3 warns falsely).
    std::string other;
    for (int i = 1; other.empty(); ++i) {
        std::string word(1, 'w');
        word.append(std::to_string(i));
        if (slot_of(word) == slot_of("w0")) other = word;
    }
    const std::string first = padded("w0"), second = padded(other);
    const std::string first_output = padded("first"), second_output = padded("second");
    cache.add(bytes(first), 2, first_output.data(), 5);
    EXPECT_EQ(find(other), nullptr);
    cache.add(bytes(second), other.size(), second_output.data(), 6);
    EXPECT_EQ(find("w0"), nullptr);
    const word_cache::entry* found = find(other);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->output, found->output_size), "second");
}

}  // namespace
}  // namespace xlatsrc
