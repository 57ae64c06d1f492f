// Definition files made from others: the reverse of a pack (English into
// the native language) and a conversion from one language into another.
// Both are UTF-8 with its mark and LF line ends, and hold word rules only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/check.hpp"
#include "pack/pack_file.hpp"

namespace xlatsrc {

// The word rules that apply, in file order: the first of each key.
std::vector<const pack_rule*> applying_word_rules(const pack_file& pack);

// Every word rule with key and value swapped, the first native key for a
// value that several rules share (each other one with a warning in
// `notes`); line 2 kept. A value of one unit would make a character rule:
// it is left out, with a warning too.
// `name` is the pack's file name, for the title line.
std::string reverse_pack(const pack_file& pack, std::string_view name, std::vector<diagnostic>& notes);

// Rules that turn a source written with `from` into one written with `to`:
// each key of `from` becomes the first key of `to` for the same English
// word, or the English word itself where `to` has none; line 2 of `to`.
std::string convert_pack(const pack_file& from, std::string_view from_name, const pack_file& to,
                         std::string_view to_name);

}  // namespace xlatsrc
