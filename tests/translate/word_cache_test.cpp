#include "translate/word_cache.hpp"

#include <gtest/gtest.h>

#include <optional>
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

// The output that the cache finds for `word`, or none; found alike by its
// AVX2 form where the processor has it.
std::optional<std::string> find_in(const word_cache& cache, const std::string& word) {
    const std::string text = padded(word);
    const word_cache::hit found = cache.find(bytes(text), word.size());
#ifdef XLATSRC_X86_64_VECTORS
    if (processor_vector_level() == vector_level::avx2) {
        const word_cache::hit wide = cache.find_avx2(bytes(text), word.size());
        EXPECT_EQ(wide.output, found.output) << word;
        EXPECT_EQ(wide.size, found.size) << word;
    }
#endif
    if (found.output == nullptr) return std::nullopt;
    return std::string(found.output, found.size);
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
        EXPECT_EQ(find(word.word), std::nullopt) << word.word;
        const std::string text = padded(word.word), output = padded(word.output);
        cache.add(bytes(text), word.word.size(), output.data(), word.output.size());
    }
    for (const auto& word : words) {
        // No two of these words share a slot.
        EXPECT_EQ(find(word.word), word.output) << word.word;
    }
    // An empty slot is never taken for a word.
    EXPECT_EQ(find("zz"), std::nullopt);
}

TEST(word_cache, a_word_takes_the_slot_of_another_and_is_never_taken_for_it) {
    const byte_key_maker keys;
    const auto slot_of = [&](const std::string& word) {
        const std::string text = padded(word);
        return keys.hash_of(bytes(text), word.size()) >> (64 - word_cache::slot_bits);
    };
    // A second word whose hash chooses the slot of the first (built without
    // a concatenation, of which GCC 12 at -O3 warns falsely).
    std::string other;
    for (int i = 1; other.empty(); ++i) {
        std::string word(1, 'w');
        word.append(std::to_string(i));
        if (slot_of(word) == slot_of("w0")) other = word;
    }
    // Words of one slot: by chance, and by sharing their first eight bytes
    // and their length, and so their whole hash, told apart by the rest.
    const struct {
        std::string first, second;
    } pairs[] = {{"w0", other},
                 {"abcdefgh1", "abcdefgh2"},
                 {"\xD1\x86\xD0\xB5\xD0\xBB\xD0\xBE\xD0\xB5", "\xD1\x86\xD0\xB5\xD0\xBB\xD0\xBE\xD0\xB9"}};
    for (const auto& pair : pairs) {
        word_cache cache;
        const auto find = [&](const std::string& word) { return find_in(cache, word); };
        const std::string first = padded(pair.first), second = padded(pair.second);
        const std::string first_output = padded("first"), second_output = padded("second");
        cache.add(bytes(first), pair.first.size(), first_output.data(), 5);
        EXPECT_EQ(find(pair.second), std::nullopt) << pair.second;
        cache.add(bytes(second), pair.second.size(), second_output.data(), 6);
        EXPECT_EQ(find(pair.first), std::nullopt) << pair.first;
        EXPECT_EQ(find(pair.second), "second") << pair.second;
    }
}

}  // namespace
}  // namespace xlatsrc
