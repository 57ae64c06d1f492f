// The source scanner: walks the input, passes comments and literals through
// re-encoded, and translates every word of the source text. scanner.cpp
// holds its state machine and its engines; the vector kernels they call are
// in simd/. What each engine and kernel must give is what the plain
// translation gives, one unit at a time through the same transition table
// (plain_translation.hpp): the tests hold them to it at
// every vector level.
#pragma once

#include <cstddef>

#include "tables/rule_index.hpp"
#include "text/byte_io.hpp"
#include "text/char_class.hpp"
#include "text/encoding.hpp"
#include "text/narrow.hpp"
#include "translate/simd/vector_level.hpp"

namespace xlatsrc {

// The input is read in blocks of this many bytes.
inline constexpr std::size_t scan_read_size = std::size_t{1} << 16;

// Translates the whole input, in `input_encoding`, into `output`, followed by
// one space, with the vector kernels that `level` allows (every level gives
// the same output). Throws unreadable_text at a byte sequence that is no
// character or a character cut short by the end, std::runtime_error "Cannot
// read from input file" where a read fails, or "Cannot write to output file".
void scan_source(byte_source& input, const encoding& input_encoding, byte_sink& output,
                 const rule_index& rules, const char_classes& classes,
                 const narrow_encoder& encoder, vector_level level = vector_level_of_this_run());

}  // namespace xlatsrc
