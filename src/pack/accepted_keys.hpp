// The keys of the packs in definitions/ that a warning of the check flags
// and that the pack's review keeps, each with the reason; the review record
// (definitions/reviews/LANG.md) says more.
#pragma once

#include <string_view>

namespace xlatsrc {

// The warnings that a pack may answer with a kept key.
enum class key_warning {
    library_part,  // the key is a word of the standard library's names
    near_key,      // the key is one edit from a key of another kind
    helper_name,   // the key is the plain word pupils name their helpers with
};

// Whether the key (in UTF-8) is kept against this warning.
bool is_accepted_key(key_warning warning, std::string_view key);

}  // namespace xlatsrc
