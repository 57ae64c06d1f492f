// A table laid out as char_index says, whose rows of two-byte UTF-8
// characters are made when a character of the row is first met, so that a
// run pays only for the rows its input uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "translate/char_index.hpp"

namespace xlatsrc {

template <class Entry>
class lazy_char_table {
public:
    // Every entry `unmade`, and `spare` more of them after the last.
    explicit lazy_char_table(const Entry& unmade, std::size_t spare = 0)
        : entries_(std::make_unique_for_overwrite<Entry[]>(char_index::size + spare)) {
        std::fill_n(entries_.get(), char_index::size + spare, unmade);
    }

    Entry& operator[](std::size_t index) { return entries_[index]; }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }
    const Entry* data() const { return entries_.get(); }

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
    std::unique_ptr<Entry[]> entries_;
    std::uint32_t rows_made_ = 0b11;
};

}  // namespace xlatsrc
