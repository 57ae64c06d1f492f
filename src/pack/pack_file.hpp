// A definition file as written: its lines, each rule with the line of its
// key, and where a load would stop. The lines come from the translator's own
// definition_stream, so they are split, decoded and numbered exactly as
// xlatsrc reads them; the rules pair them as read_definition_rules does, and
// a load's fault is the one read_definition_rules reports.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

// A rule in file order: a key of one unit is a character rule.
struct pack_rule {
    std::size_t line;  // of the key; the value is on the next line
    std::u16string key;
    std::u16string value;

    bool is_char_rule() const { return key.size() == 1; }
};

// Where and why xlatsrc would stop loading the file.
struct pack_fault {
    std::size_t line;
    std::string message;  // the translator's fixed message
    std::string reason;   // what is wrong and what to do, as xlatsrc says it
};

struct pack_file {
    std::u16string title;        // line 1
    std::u16string locale_line;  // line 2
    std::vector<pack_rule> rules;
    std::optional<pack_fault> fault;  // the rules read before it are kept
    std::optional<pack_fault> locale_fault;  // line 2 names no locale
};

// Reads a definition file's bytes (any of the encodings xlatsrc takes).
pack_file read_pack(std::string_view bytes);

// The bytes of a file of at most max_definition_bytes; throws
// std::runtime_error("cannot read the file: REASON") when it cannot.
std::string read_file_bytes(const std::string& path);

// Reads a file from disk; throws as read_file_bytes does.
pack_file load_pack_file(const std::string& path);

// The UTF-8 of UTF-16 text, a zero unit included, a lone surrogate as "?".
std::string utf8_of(std::u16string_view text);

}  // namespace xlatsrc
