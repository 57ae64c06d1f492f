// Input decoding: bytes of one encoding into UTF-16 units, block by block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/encoding.hpp"
#include "text/unreadable_text.hpp"

namespace xlatsrc {

// The outcome of decoding one character at the front of a byte range.
struct decode_step {
    enum kind_t { done, unfinished, invalid } kind;
    std::size_t bytes = 0;  // consumed, for done
    std::size_t units = 0;  // written, for done: 1, or 2 for a surrogate pair
};

// Decodes the character at `p` into `out` (room for two units). A range that
// ends inside a character is unfinished, unless what it holds already forms
// no character.
[[nodiscard]] decode_step decode_character(const encoding& enc, const unsigned char* p,
                                           const unsigned char* end, char16_t* out);

// `bytes` decoded in `enc`, each byte that begins no character taken as a
// "?": for measuring and showing text that may not be clean.
std::u16string decode_leniently(const encoding& enc, std::string_view bytes);

// The unit of a byte that is a whole character by itself in `enc`; no_unit
// for a byte that begins a longer character, or is none.
char16_t unit_of_single_byte(const encoding& enc, unsigned char byte);

class input_decoder {
public:
    // The most units one call can add beyond one per input byte, from the
    // bytes of a character that the previous block left unfinished.
    static constexpr std::size_t extra_units = 3;

    explicit input_decoder(const encoding& enc) : enc_(&enc) {}

    struct result {
        std::size_t units;  // written to the output
        bool valid;         // false: decoding stopped at a byte sequence that is no character
    };

    // Decodes `bytes` into `out`, which has room for bytes.size() + extra_units
    // units. An unfinished last character is held for the next call.
    result decode(std::span<const unsigned char> bytes, char16_t* out);

    // Whether the input may end here: no unfinished character is held.
    bool at_boundary() const { return held_count_ == 0; }

    // Why decoding stopped, after decode gave valid false; else, with the
    // input ending where no boundary is, the character it cuts short.
    unreadable_text failure() const;

private:
    const encoding* enc_;
    std::uint64_t position_ = 0;    // of the first byte of the next call's input
    std::uint64_t held_from_ = 0;   // of held_[0]
    std::uint64_t failed_at_ = 0;   // of the sequence that is no character
    std::string failed_bytes_;
    bool failed_ = false;
    std::array<unsigned char, 4> held_{};
    std::size_t held_count_ = 0;
};

}  // namespace xlatsrc
