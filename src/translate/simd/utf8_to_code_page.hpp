// UTF-8 text converted into a code page that writes its characters as one
// byte each, 32 bytes at a time. A block of ASCII (each character written
// as itself) and two-byte characters of one pair of rows (such as the
// Cyrillic rows D0 and D1) is converted with AVX2 and no branch per
// character: each second byte is looked up in the pair's table, and the
// first bytes are dropped. A block is converted up to its first other
// character, which is left to the caller, to be converted on its own.
#pragma once

#include <array>
#include <cstdint>

#include "translate/run_table.hpp"
#include "translate/simd/vector_level.hpp"

namespace xlatsrc {

class utf8_to_code_page {
public:
    // Writing the characters as `runs` encodes them, with the kernels that
    // `level` allows.
    utf8_to_code_page(run_table& runs, bool utf8_input, vector_level level);

    // Whether the input is UTF-8, the level is avx2 and `runs` encodes each
    // ASCII character but the zero as that byte, so that convert can be used.
    bool usable() const { return usable_; }

    // Converts the text from `p` on, a block of up to 32 bytes at a time,
    // while the block begins before `limit`, up to the first character that
    // this does not convert; [p, end) holds whole characters, and 32 bytes
    // from each block on are read. Writes from `out` on, which it moves past
    // what is written, and up to 8 bytes past that. Returns where it
    // stopped: a character's start.
    const unsigned char* convert(const unsigned char* p, const unsigned char* limit, const unsigned char* end,
                                 char*& out);

    // The output byte of each character of a pair of rows, by the low bit
    // of its first byte and the low six of its second; 0 where the run
    // table does not encode the character as one byte.
    using pair_table = std::array<std::uint8_t, 128>;

private:
    // The table of the pair of rows that `lead` (C0 to DF) begins, made
    // when first asked for.
    const pair_table& table_of(unsigned char lead);

    run_table* runs_;
    bool usable_;
    std::array<pair_table, 16> pairs_{};
    std::uint16_t pairs_made_ = 0;
    [[maybe_unused]] unsigned char last_lead_ = 0xD0;  // the pair of the last call, for blocks of ASCII alone
};

}  // namespace xlatsrc
