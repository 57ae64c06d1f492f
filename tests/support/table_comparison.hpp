// What comparisons of whole code page tables share: units, bytes and byte
// positions written so that a mismatch reads well ("U+0411 U+0041", "82A0",
// "byte E9", "bytes 82A0"), our decoder's answer in those terms, and a log of
// the mismatches.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "text/decoder.hpp"

namespace xlatsrc::test {

inline std::string hex_units(const char16_t* units, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", i == 0 ? "" : " ",
                      static_cast<unsigned>(units[i]));
        text += buffer;
    }
    return text;
}

inline std::string hex_bytes(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(byte));
        text += buffer;
    }
    return text;
}

// The bytes of a position: a single byte below 0x100, else lead << 8 | trail.
inline std::string byte_string(unsigned position) {
    return position < 0x100 ? std::string(1, static_cast<char>(position))
                            : std::string{static_cast<char>(position >> 8),
                                          static_cast<char>(position & 0xFF)};
}

// What our decoder makes of `bytes`: their units, "invalid", or "lead" for
// a lead byte left waiting for its trail.
inline std::string decoded_outcome(const encoding& enc, const std::string& bytes) {
    input_decoder decoder(enc);
    char16_t units[8];
    const auto result =
        decoder.decode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, units);
    if (!result.valid) return "invalid";
    if (!decoder.at_boundary()) return "lead";
    return hex_units(units, result.units);
}

inline std::string position_name(unsigned position) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, position < 0x100 ? "byte %02X" : "bytes %04X", position);
    return buffer;
}

// Collects mismatches and reports the first few, so that a broken table
// gives one readable failure rather than thousands.
class mismatch_log {
public:
    // `reference` names what ours is compared with, for the report.
    explicit mismatch_log(std::string reference) : reference_(std::move(reference)) {}

    void add(const std::string& what, const std::string& ours, const std::string& theirs) {
        if (count_++ < 20) text_ += "\n  " + what + ": ours " + ours + ", " + reference_ + " " + theirs;
    }
    bool empty() const { return count_ == 0; }
    std::string report() const { return std::to_string(count_) + " mismatches:" + text_; }

private:
    std::string reference_;
    std::size_t count_ = 0;
    std::string text_;
};

}  // namespace xlatsrc::test
