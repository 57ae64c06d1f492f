// The two load steps of a definition file: the header, which names the
// definition locale, and the rules.
#pragma once

#include "tables/definition_stream.hpp"
#include "tables/rules.hpp"
#include "text/locale.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

// Consumes line 1 (ignored) and line 2, and returns the locale that line 2
// names, converted to narrow text by `startup` (empty: the environment's
// default). Throws "bad locale name" (a located_error naming the name), or
// what the stream throws.
locale_info read_definition_header(definition_stream& stream, const narrow_encoder& startup,
                                   const locale_environment& environment);

// Reads every rule after the header into its table, values converted by
// `definition`. Throws "Invalid definition file" for a key line without a
// value line (a located_error at the line where the value should be, its
// key shown through `console`, else `definition`), or what the stream throws.
void read_definition_rules(definition_stream& stream, const narrow_encoder& definition,
                           char_table& chars, word_table& words,
                           const narrow_encoder* console = nullptr);

}  // namespace xlatsrc
