// The source scanner: walks the decoded input, passes comments and literals
// through re-encoded, and translates every word of the source text.
#pragma once

#include "tables/rule_index.hpp"
#include "text/byte_io.hpp"
#include "text/char_class.hpp"
#include "text/narrow.hpp"
#include "text/unit_reader.hpp"

namespace xlatsrc {

// Translates the whole input into `output`, followed by one space.
// Throws "Cannot read from input file" or "Cannot write to output file".
void scan_source(unit_reader& input, byte_sink& output, const rule_index& rules,
                 const char_classes& classes, const narrow_encoder& encoder);

}  // namespace xlatsrc
