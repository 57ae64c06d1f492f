// The failure of bytes that are no text of their encoding, raised where the
// decoding stops: the place is known there, and counted into a line and a
// column only when a message needs it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "text/encoding.hpp"

namespace xlatsrc {

// what() is the console's fixed message, "Cannot read from input file".
class unreadable_text : public std::runtime_error {
public:
    unreadable_text(std::uint64_t offset, std::string bytes, bool cut_short, const encoding& enc)
        : std::runtime_error("Cannot read from input file"), offset_(offset), bytes_(std::move(bytes)),
          cut_short_(cut_short), enc_(&enc) {}

    // Of the sequence's first byte, from the start of the text as it was decoded.
    std::uint64_t offset() const { return offset_; }
    // The sequence: a lead byte with the bytes it announces, as far as they are there (at most 4).
    const std::string& bytes() const { return bytes_; }
    // The text ends inside the character that the sequence begins.
    bool cut_short() const { return cut_short_; }
    const encoding& enc() const { return *enc_; }

private:
    std::uint64_t offset_;
    std::string bytes_;
    bool cut_short_;
    const encoding* enc_;
};

// The failure at [p, end) of text in `enc`, `offset` the place of `p`: a
// sequence that is no character, or with `cut_short` one that the end cuts.
unreadable_text unreadable_at(const encoding& enc, std::uint64_t offset, const unsigned char* p,
                              const unsigned char* end, bool cut_short = false);

}  // namespace xlatsrc
