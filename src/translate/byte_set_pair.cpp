#include "translate/byte_set_pair.hpp"

namespace xlatsrc {

byte_set_pair::look_kind byte_set_pair::best_look() const {
    // A set looked up a byte at a time (as tests ask) is looked at so here too.
    if (!first_.vectors_ || !second_.vectors_) return look_kind::bytes;
#ifdef XLATSRC_BYTE_SET_PAIR_VECTORS
    return __builtin_cpu_supports("avx2") ? look_kind::avx2 : look_kind::ssse3;
#else
    return look_kind::bytes;
#endif
}

}  // namespace xlatsrc
