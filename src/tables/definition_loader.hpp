// A definition file loaded as every program loads it: read whole within
// max_definition_bytes, then its header (the definition locale), then its
// rules and their index, as separate steps so that a run can do what it
// must between them.
#pragma once

#include <cstdint>
#include <optional>

#include "tables/definition_stream.hpp"
#include "tables/rule_index.hpp"
#include "tables/rules.hpp"
#include "text/byte_io.hpp"
#include "text/locale.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

class definition_loader {
public:
    // Reads all of `file`; a `size` known beyond the bound is refused before
    // a byte is read. Throws definition_read_error.
    explicit definition_loader(byte_source& file, std::optional<std::uint64_t> size = std::nullopt);
    definition_loader(const definition_loader&) = delete;
    definition_loader& operator=(const definition_loader&) = delete;

    // Reads lines 1 and 2; the locale that line 2 names, read through
    // `startup` (empty: the environment's default). Throws located_error
    // ("bad locale name" at line 2) or what the stream throws.
    locale_info read_header(const narrow_encoder& startup, const locale_environment& environment);

    // Reads lines 1 and 2 as lines only: the rules then load whatever
    // locale line 2 names.
    void skip_header();

    // Reads the rules after the header, values converted by `definition`,
    // keys of faulty rules shown through `console` (else `definition`), adds
    // the keys' other spellings (key_spellings.hpp) after them, and builds
    // their index. Throws as read_definition_rules does.
    void read_rules(const narrow_encoder& definition, const narrow_encoder* console = nullptr);

    // The number of the line read last, from 1 (0 before the first).
    std::size_t line_number() const { return stream_.line_number(); }

    // After read_rules.
    const rule_index& rules() const { return *index_; }
    const char_table& chars() const { return chars_; }
    const word_table& words() const { return words_; }

private:
    definition_stream stream_;
    char_table chars_;
    word_table words_;
    std::optional<rule_index> index_;
};

}  // namespace xlatsrc
