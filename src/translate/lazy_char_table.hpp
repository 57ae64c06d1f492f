// A table laid out as char_index says, whose rows of two-byte UTF-8
// characters are made when a character of the row is first met, so that a
// run pays only for the rows its input uses.
#pragma once

#include <cstdint>

#include "translate/char_index.hpp"
#include "text/zeroed_array.hpp"

namespace xlatsrc {

// An entry that is not made yet is all zero bytes: the table comes from
// zeroed memory, so the pages of rows that a run never meets are never
// touched. Entry is a plain aggregate of bytes and numbers.
template <class Entry>
class lazy_char_table {
public:
    lazy_char_table() : entries_(char_index::size) {}

    Entry& operator[](std::size_t index) { return entries_[index]; }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }
    const Entry* data() const { return entries_.data(); }

    // Makes the row of the two-byte characters that begin with `lead`, each
    // entry from `make(unit)`; false if it was made already. Rows C0 and C1
    // count as made: those bytes begin no character.
    template <class Make>
    bool make_row(unsigned char lead, Make make) {
        const unsigned row = char_index::row_of(lead);
        if (rows_made_ >> row & 1) return false;
        Entry* const entries = &entries_[char_index::row_start(row)];
        for (unsigned trail = 0; trail < 64; ++trail) entries[trail] = make(static_cast<char16_t>(row << 6 | trail));
        rows_made_ |= std::uint32_t{1} << row;
        return true;
    }

private:
    zeroed_array<Entry> entries_;
    std::uint32_t rows_made_ = 0b11;
};

}  // namespace xlatsrc
