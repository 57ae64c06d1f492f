// The words of a window of a block's bitmap, found all at once from its
// bits: the cached source-text loop then takes one word after another
// without waiting to learn where each ends before it finds the next.
#pragma once

#include <bit>
#include <cstdint>

namespace xlatsrc {

// From the bits of `limit` bytes (at most 63) of source text, bit i for byte
// i: `plain` for the bytes copied as they stand, `word` for those that can be
// part of a word; the bits from `limit` on are ignored. Read from the first
// byte on, the text is runs of plain bytes, each followed by a word or by a
// stop. A word begins at the first byte of a run that is not plain and can
// be part of a word (so a word's first byte is its run's first such byte:
// plain digits before it belong to the run), and goes on while its bytes can
// be part of a word. A stop is a byte that is neither plain nor part of a
// word; the limit is one too.
struct bitmap_window {
    bitmap_window(std::uint64_t plain, std::uint64_t word, unsigned limit_bytes) : limit(limit_bytes) {
        const std::uint64_t inside = (std::uint64_t{1} << limit) - 1;
        word &= inside;
        const std::uint64_t not_plain = ~plain & inside;
        // Where each run of word bytes begins; adding that to the run's
        // plain bytes carries over them to its first byte that is not plain.
        const std::uint64_t run_begins = word & ~(word << 1);
        const std::uint64_t first = ((word & plain) + run_begins) & (word & not_plain);
        stop = static_cast<unsigned>(std::countr_zero((not_plain & ~word) | (std::uint64_t{1} << limit)));
        // Only the words before the stop; adding each word's first bit to its
        // run carries over the word to the byte after it.
        starts = first & ((std::uint64_t{1} << stop) - 1);
        ends = (word + starts) & ~word;
    }

    std::uint64_t starts;  // a bit at the first byte of each word before the stop
    std::uint64_t ends;    // a bit at the byte after each of those words, in the same order
    unsigned limit;
    unsigned stop;         // the first stop, `limit` at the latest
};

}  // namespace xlatsrc
