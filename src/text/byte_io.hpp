// Where bytes come from and go to: files in the program, memory in tests.
// One virtual call per block, never per unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace xlatsrc {

class byte_source {
public:
    virtual ~byte_source() = default;
    // Fills the front of `buffer`: the count read, 0 at the end, nothing on a failed read.
    virtual std::optional<std::size_t> read(std::span<unsigned char> buffer) = 0;
};

class byte_sink {
public:
    virtual ~byte_sink() = default;
    // Writes all of `bytes`; false when they could not all be written.
    virtual bool write(std::string_view bytes) = 0;
};

// Serves a byte string held in memory.
class memory_source final : public byte_source {
public:
    explicit memory_source(std::string_view bytes) : bytes_(bytes) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override;

private:
    std::string_view bytes_;
};

// Collects what is written in a string.
class memory_sink final : public byte_sink {
public:
    bool write(std::string_view bytes) override {
        bytes_.append(bytes);
        return true;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads a source to its end; nothing on a failed read, or as soon as it
// gives more than `limit` bytes.
std::optional<std::string> read_all(byte_source& source,
                                    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

}  // namespace xlatsrc
