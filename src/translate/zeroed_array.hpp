// An array of plain entries in zeroed memory, for large tables whose entries
// start as zero bytes: the system hands such memory out untouched, so only
// the pages that are written, or read, ever cost anything.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace xlatsrc {

struct free_memory {
    void operator()(void* memory) const { std::free(memory); }
};

template <class Entry>
using zeroed_array = std::unique_ptr<Entry[], free_memory>;

// `count` entries, each all zero bytes. Entry is a plain aggregate of bytes and numbers.
template <class Entry>
zeroed_array<Entry> make_zeroed_array(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_default_constructible_v<Entry>);
    zeroed_array<Entry> entries(static_cast<Entry*>(std::calloc(count, sizeof(Entry))));
    if (!entries) throw std::bad_alloc();
    return entries;
}

}  // namespace xlatsrc
