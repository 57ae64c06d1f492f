// The word lists of the packs' documentation, generated from the packs: a
// Markdown table of every word rule that applies, grouped as the English
// words are (english_words.hpp). In a README the list of LANG.def stands
// between a line "<!-- word list: LANG.def -->" and a line
// "<!-- end of word list -->".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "pack/pack_file.hpp"

namespace xlatsrc {

// The list of one pack, a <details> block that ends with a line end.
std::string word_list(const pack_file& pack);

// `readme` with every word list between its marker lines generated afresh
// from the pack that `load` gives for the name in the marker. Throws
// std::runtime_error("LINE: ...") for a marker that is not closed.
std::string update_word_lists(std::string_view readme,
                              const std::function<pack_file(const std::string& name)>& load);

}  // namespace xlatsrc
