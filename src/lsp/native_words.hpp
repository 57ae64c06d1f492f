// The user's spellings of the translation's words: those that the word
// trace of a document knows, and for completion the pack's own (the key of
// the first word rule whose value is the word).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/definition.hpp"
#include "launcher/mirror_tree.hpp"

namespace xlatsrc {

class native_words {
public:
    // The words that `file` spells otherwise than its translation, with the
    // pack's words of `definition` behind them when `with_pack`.
    native_words(const translated_file& file, const definition& definition, bool with_pack);
    // Adds the words of `file` (a header) that are not known yet.
    void add(const translated_file& file);

    // The native spelling of `word`, or nothing where neither knows it.
    std::optional<std::string> native(std::string_view word) const;

    // `text` with each word (a run of letters, digits, underscores and
    // non-ASCII bytes, with a number sign before it) that has a native
    // spelling respelled; with `quoted_only`, only words inside quotes
    // ('...' or `...`), as messages quote code.
    std::string respell(std::string_view text, bool quoted_only) const;

private:
    std::map<std::string, std::string, std::less<>> words_;
};

}  // namespace xlatsrc
