/*
 * Turns what the build passes in as macros (comma-separated lists, a directory, program names)
 * into the names and paths the pack tests run over. It also filters the English word table into
 * the vocabulary lists when the program starts, before main.
 */
#include "packs/packs.hpp"

#include <sstream>

#include "pack/english_words.hpp"
#include "support/files.hpp"
#include "tables/definition_reader.hpp"
#include "text/byte_io.hpp"
#include "text/narrow.hpp"

namespace xlatsrc::test {

namespace {

// Splits the comma-separated lists the build passes in.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> items;
    std::istringstream stream{std::string(list)};
    // Empty items are dropped: "ru,,de" gives two names, and an empty list gives none.
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

}  // namespace

std::vector<std::string> pack_names() { return split(XLATSRC_PACK_NAMES); }

std::filesystem::path pack_path(const std::string& name) {
    return source_dir() / "definitions" / (name + ".def");
}

// Unlike the packs themselves, the reverses are looked up in a directory the build names, not in
// the source tree.
std::filesystem::path reverse_pack_path(const std::string& name) {
    return std::filesystem::path(XLATSRC_REVERSE_PACK_DIR) / (name + ".def");
}

std::vector<std::string> example_names() { return split(XLATSRC_EXAMPLES); }

std::string c_compiler() { return XLATSRC_C_COMPILER; }
std::string cxx_compiler() { return XLATSRC_CXX_COMPILER; }
std::string pack_tool() { return build_path(XLATSRC_PACK_TOOL); }

std::string utf8(std::u16string_view text) { return to_narrow(text, narrow_encoder(utf8_encoding())); }

std::string test_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        // Works on bytes, so a two-byte UTF-8 letter becomes "__"; "ru/hello.c" becomes
        // "ru_hello_c". Names differing only in replaced bytes would collide.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(keep ? c : '_');
    }
    return name;
}

namespace {

// The spellings of one kind, from the table xlatsrc-pack checks with.
std::vector<std::string_view> english_words_of(unsigned kinds) {
    std::vector<std::string_view> spellings;
    // A word must carry every bit asked for, not just one of them.
    for (const english_word& word : english_words())
        if ((word.kinds & kinds) == kinds) spellings.push_back(word.spelling);
    return spellings;
}

}  // namespace

const std::vector<std::string_view> c_keywords = english_words_of(c_keyword);
const std::vector<std::string_view> cpp_keywords = english_words_of(cpp_keyword);
const std::vector<std::string_view> directives = english_words_of(directive);
// Library names without the in_every_pack bit are left out, so packs need not cover them.
const std::vector<std::string_view> standard_names = english_words_of(library_name | in_every_pack);

}  // namespace xlatsrc::test
