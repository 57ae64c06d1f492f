/*
 * Loads a definition in steps over one stream: read_header or skip_header must come first, since
 * each takes the header lines, and read_rules then fills the tables from what is left and indexes
 * them.
 */
#include "tables/definition_loader.hpp"

#include "tables/definition_reader.hpp"
#include "tables/key_spellings.hpp"

namespace xlatsrc {

namespace {

// Returns its argument so that the check runs in the constructor's initialiser, before stream_ is
// built from the file.
byte_source& within_bound(byte_source& file, std::optional<std::uint64_t> size) {
    if (size.value_or(0) > max_definition_bytes) throw definition_read_error(larger_than_text(max_definition_bytes));
    return file;
}

}  // namespace

definition_loader::definition_loader(byte_source& file, std::optional<std::uint64_t> size)
    : stream_(within_bound(file, size)) {}

locale_info definition_loader::read_header(const narrow_encoder& startup, const locale_environment& environment) {
    return read_definition_header(stream_, startup, environment);
}

void definition_loader::skip_header() {
    std::u16string line;
    read_wide_line(stream_, line);
    read_wide_line(stream_, line);
}

void definition_loader::read_rules(const narrow_encoder& definition, const narrow_encoder* console) {
    read_definition_rules(stream_, definition, chars_, words_, console);
    // Comes before the index, which is built from both tables.
    add_other_spellings(chars_, words_);
    index_.emplace(chars_, words_);
}

}  // namespace xlatsrc
