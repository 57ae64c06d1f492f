// What the pack tests share: where the packs, their reverses and the
// examples are, how a pack loads, and the C and C++ vocabulary every pack
// must cover.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/load_definition.hpp"

namespace xlatsrc::test {

// The packs found in definitions/ when the build was configured ("ru", ...).
std::vector<std::string> pack_names();
std::filesystem::path pack_path(const std::string& name);
std::filesystem::path reverse_pack_path(const std::string& name);

// The example programs found in examples/, as "<lang>/<file>".
std::vector<std::string> example_names();

// The C and C++ compilers the project is built with, and xlatsrc-pack.
std::string c_compiler();
std::string cxx_compiler();
std::string pack_tool();

// A definition file loaded as the program loads it, values in UTF-8.
using loaded_pack = test::loaded_definition;
inline loaded_pack load_pack(std::string_view bytes) { return test::load_definition(bytes); }

// UTF-8 of UTF-16 text, for messages and comparisons.
std::string utf8(std::u16string_view text);

// The words a pack translates into: C23 and C++23 keywords, the directives
// and `defined`, and the standard names native programmers use most (from
// xlatsrc-pack's table of English words, pack/english_words.hpp).
extern const std::vector<std::string_view> c_keywords;
extern const std::vector<std::string_view> cpp_keywords;
extern const std::vector<std::string_view> directives;
extern const std::vector<std::string_view> standard_names;

// A file name made into a test name: letters and digits kept, the rest "_".
std::string test_name(std::string_view text);

}  // namespace xlatsrc::test
