/*
 * Serves bytes from memory, and gathers any source into one string, block by block, until a read
 * gives zero.
 */
#include "text/byte_io.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace xlatsrc {

std::optional<std::size_t> memory_source::read(std::span<unsigned char> buffer) {
    const std::size_t count = std::min(buffer.size(), bytes_.size());
    if (count != 0) std::memcpy(buffer.data(), bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
}

std::optional<std::string> read_all(byte_source& source, std::uint64_t limit) {
    std::string bytes;
    std::array<unsigned char, 1 << 16> block;
    for (;;) {
        const auto count = source.read(block);
        if (!count) return std::nullopt;
        if (*count == 0) return bytes;
        // The string's size stays within limit, so this subtraction cannot wrap; comparing a sum
        // with limit could overflow.
        if (*count > limit - bytes.size()) return std::nullopt;
        bytes.append(reinterpret_cast<const char*>(block.data()), *count);
    }
}

}  // namespace xlatsrc
