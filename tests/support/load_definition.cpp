/*
 * Parses a definition held in memory by running the header reader and then the rules reader over
 * one stream.
 */
#include "support/load_definition.hpp"

#include "tables/definition_reader.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc::test {

loaded_definition load_definition(std::string_view bytes) {
    const locale_environment environment{"C.UTF-8", 0};
    memory_source file(bytes);
    definition_stream stream(file);
    loaded_definition result;
    result.locale = read_definition_header(stream, narrow_encoder(utf8_encoding()), environment);
    // The encoding comes from the locale returned above, so the header must be read first.
    read_definition_rules(stream, narrow_encoder(*result.locale.enc), result.chars, result.words);
    return result;
}

}  // namespace xlatsrc::test
