// An array of plain entries left as the allocator gives them, for buffers
// that are written before they are read: a large one then costs only the
// pages that are touched.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace xlatsrc {

// `count` entries of a trivial type, not initialized (as
// std::make_unique_for_overwrite gives them, which not every standard library has).
template <class Entry>
std::unique_ptr<Entry[]> uninitialized_array(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<Entry>);
    return std::unique_ptr<Entry[]>(new Entry[count]);
}

}  // namespace xlatsrc
