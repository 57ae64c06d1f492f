// The hash of the byte word index must spread any set of keys over its
// slots: a glossary of identifiers that share their first letters and their
// length, in a script of two bytes a letter, loads and looks up in
// expected constant time only if their hashes differ where the slots and the
// filter take them.
#include "translate/byte_word_index.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace xlatsrc {
namespace {

constexpr std::size_t key_count = 4096;

// The keys of a family, as the byte index makes them from a word's bytes.
std::vector<byte_key> keys_of(const std::vector<std::string>& words) {
    const byte_key_maker maker;
    std::vector<byte_key> keys;
    for (const std::string& word : words) {
        std::string padded = word + std::string(byte_key::max_bytes, '\0');
        keys.push_back(maker.of(reinterpret_cast<const unsigned char*>(padded.data()), word.size()));
    }
    return keys;
}

// `key_count` words of `prefix` followed by two-byte letters (UTF-8
// Cyrillic) spelling a number in base 32, `digits` of them, then `suffix`.
std::vector<std::string> family(const std::string& prefix, int digits, const std::string& suffix) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < key_count; ++i) {
        std::string word = prefix;
        for (int d = 0, rest = static_cast<int>(i); d < digits; ++d, rest /= 32) {
            const unsigned unit = 0x0430 + rest % 32;
            word += static_cast<char>(0xC0 | unit >> 6);
            word += static_cast<char>(0x80 | (unit & 0x3F));
        }
        words.push_back(word + suffix);
    }
    return words;
}

struct family_case {
    const char* name;
    std::vector<std::string> words;
};

TEST(word_key_hash, spreads_keys_that_differ_anywhere) {
    const family_case families[] = {
        {"differ after eight bytes", family("абвг", 3, "")},
        {"differ in the last bytes of 32", family("абвгдежзийклм", 3, "")},
        {"differ in the middle only", family("абвгдеж", 3, "клмноп")},
        {"differ in the first bytes only", family("", 3, "абвгдежзийклм")},
        {"ASCII, differ after eight bytes", [] {
             std::vector<std::string> words;
             for (std::size_t i = 0; i < key_count; ++i) words.push_back("identifier_" + std::to_string(10000 + i));
             return words;
         }()},
    };
    for (const family_case& f : families) {
        // Where the slots of a table for these keys begin, and the filter's
        // bits: with random hashes, about n(1 - n/2m) of n keys in m places
        // are in places of their own.
        std::set<std::uint64_t> top, bottom;
        for (const byte_key& key : keys_of(f.words)) {
            const std::uint64_t hash = byte_word_index::hash_of(key);
            top.insert(hash >> 48);
            bottom.insert((hash ^ hash >> 32) & 0xFFFF);
        }
        EXPECT_GT(top.size(), key_count * 9 / 10) << f.name;
        EXPECT_GT(bottom.size(), key_count * 9 / 10) << f.name;
    }
}

TEST(word_key_hash, tells_keys_of_different_lengths_apart) {
    // The same bytes, zero-padded, are a different key for each length.
    std::set<std::uint64_t> hashes;
    const byte_key_maker maker;
    const unsigned char bytes[2 * byte_key::max_bytes] = {'a', 'b', 'c'};
    for (std::size_t size = 3; size <= byte_key::max_bytes; ++size)
        hashes.insert(byte_word_index::hash_of(maker.of(bytes, size)));
    EXPECT_EQ(hashes.size(), byte_key::max_bytes - 2);
}

}  // namespace
}  // namespace xlatsrc
