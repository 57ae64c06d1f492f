// A word of at most 32 bytes of the input as a key: its bytes in four
// eight-byte parts, zero after its end, and its length, so that two keys are
// compared and hashed without a loop over their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace xlatsrc {

struct byte_key {
    static constexpr std::size_t max_bytes = 32;

    std::array<std::uint64_t, 4> parts;
    std::uint64_t size;

    bool operator==(const byte_key& other) const {
        // Without a branch per part, and without a call.
        return ((parts[0] ^ other.parts[0]) | (parts[1] ^ other.parts[1]) | (parts[2] ^ other.parts[2]) |
                (parts[3] ^ other.parts[3]) | (size ^ other.size)) == 0;
    }
};

// Makes the keys of words as they stand in the input.
class byte_key_maker {
public:
    byte_key_maker() {
        for (std::size_t size = 0; size <= byte_key::max_bytes; ++size) {
            std::array<unsigned char, byte_key::max_bytes> bytes{};
            std::memset(bytes.data(), 0xFF, size);
            std::memcpy(masks_[size].data(), bytes.data(), byte_key::max_bytes);
        }
    }

    // The key of the `size` bytes at `p` (0 to max_bytes); reads max_bytes
    // bytes from `p` on, all of which must be readable.
    byte_key of(const unsigned char* p, std::size_t size) const {
        byte_key key;
        std::memcpy(key.parts.data(), p, byte_key::max_bytes);
        for (std::size_t i = 0; i < 4; ++i) key.parts[i] &= masks_[size][i];
        key.size = size;
        return key;
    }

    // The hash of that key, from its first eight bytes and its length alone,
    // so that it can be had before the whole key is made; reads eight bytes.
    // Its top bits are the best mixed. Keys that share their first eight
    // bytes and length share it.
    std::uint64_t hash_of(const unsigned char* p, std::size_t size) const {
        std::uint64_t first;
        std::memcpy(&first, p, sizeof first);
        return hash(first & masks_[size][0], size);
    }
    static std::uint64_t hash_of(const byte_key& key) { return hash(key.parts[0], key.size); }

    // The mask of a key of `size` bytes, in four parts: each byte of the
    // word's is 0xFF, the others 0.
    const std::uint64_t* mask(std::size_t size) const { return masks_[size].data(); }

    // The hash of a key from its first part and its length.
    static std::uint64_t hash(std::uint64_t first_part, std::uint64_t size) {
        return (first_part ^ size) * 0x9E3779B97F4A7C15u;
    }

private:
    // Per length, the bytes of each part that are the word's (set in memory
    // order, whatever the machine's byte order).
    std::array<std::array<std::uint64_t, 4>, byte_key::max_bytes + 1> masks_;
};

}  // namespace xlatsrc
