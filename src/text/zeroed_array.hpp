// An array of plain entries in zeroed memory, for large tables whose entries
// start as zero bytes: the system hands such memory out untouched, so only
// the pages that are written, or read, ever cost anything. The entries are
// placed at their type's alignment, so that an entry of a cache line's size
// and alignment takes one line.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace xlatsrc {

template <class Entry>
class zeroed_array {
public:
    // `count` entries, each all zero bytes. Entry is a plain aggregate of bytes and numbers.
    explicit zeroed_array(std::size_t count)
        : memory_(std::calloc(count * sizeof(Entry) + alignof(Entry), 1)) {
        static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_default_constructible_v<Entry>);
        if (!memory_) throw std::bad_alloc();
        const auto address = reinterpret_cast<std::uintptr_t>(memory_.get());
        entries_ = reinterpret_cast<Entry*>((address + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry));
    }

    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    Entry* data() { return entries_; }
    const Entry* data() const { return entries_; }

private:
    struct free_memory {
        void operator()(void* memory) const { std::free(memory); }
    };
    std::unique_ptr<void, free_memory> memory_;
    Entry* entries_;
};

}  // namespace xlatsrc
