/*
 * A threshold on the mark spares units that are too low to compose the binary search of the pair
 * table.
 */
#include "text/composition.hpp"

#include <algorithm>

#include "text/composition_tables.hpp"
#include "text/encoding.hpp"

namespace xlatsrc {

bool may_compose(char16_t mark) { return mark >= first_composing_mark; }

char16_t compose(char16_t base, char16_t mark) {
    if (!may_compose(mark)) return no_unit;
    const auto pairs = composition_pairs();
    // The comparison leaves composed out, so its 0 here is filler; it has to follow the table's
    // order, base before mark.
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), composition_pair{base, mark, 0},
                                     [](const composition_pair& a, const composition_pair& b) {
                                         return a.base != b.base ? a.base < b.base
                                                                 : a.mark < b.mark;
                                     });
    return it != pairs.end() && it->base == base && it->mark == mark ? it->composed : no_unit;
}

}  // namespace xlatsrc
