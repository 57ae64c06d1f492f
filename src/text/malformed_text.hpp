// Where bytes stop being text of an encoding: the first byte sequence that is
// no character, found block by block, with its line and column, for a
// message that shows the user where to look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "text/encoding.hpp"

namespace xlatsrc {

struct malformed_at {
    std::uint64_t offset = 0;  // of its first byte, from the start of what was fed
    std::uint64_t line = 1;    // from 1; LF, CR LF and a lone CR each end a line
    std::uint64_t column = 1;  // from 1, in characters
    std::uint64_t units = 0;   // UTF-16 units of the characters before it
    std::string bytes;         // the sequence (at most 4 bytes)
    bool cut_short = false;    // the text ends inside a character
};

class malformed_finder {
public:
    explicit malformed_finder(const encoding& enc) : enc_(&enc) {}

    // Takes the next block; false once the first malformed sequence is found,
    // after which further blocks are not needed.
    bool feed(std::span<const unsigned char> block);

    // The first malformed sequence of everything fed, the end of the text
    // counting as the end of its last character; nothing when all of it is text.
    std::optional<malformed_at> finish();

private:
    bool found(std::size_t at, std::size_t length, bool cut_short);

    const encoding* enc_;
    std::string pending_;  // bytes of a character cut by the end of a block
    malformed_at place_;
    bool after_cr_ = false;
    std::optional<malformed_at> found_;
};

// How many bytes, from `p`, belong to the sequence that fails to decode: a
// lead byte with the continuation or trail bytes it announces, as far as
// they are there before `end`.
std::size_t malformed_length(const encoding& enc, const unsigned char* p, const unsigned char* end);

// The bytes as two hex digits each, separated by spaces: "C0 AF".
std::string hex_bytes(std::string_view bytes);

}  // namespace xlatsrc
