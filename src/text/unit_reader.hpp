// The decoded input: a byte source read in large blocks and decoded into
// blocks of UTF-16 units.
#pragma once

#include <string_view>
#include <vector>

#include "text/byte_io.hpp"
#include "text/decoder.hpp"

namespace xlatsrc {

class unit_reader {
public:
    enum class status { units, end, failure };

    static constexpr std::size_t block_size = 1 << 16;

    unit_reader(byte_source& source, const encoding& enc);

    // The next block of units (never empty), valid until the next call; or the
    // end of the input; or a failure: a failed read, a byte sequence that is no
    // character, or a character cut short by the end of the input.
    status read(std::u16string_view& units);

private:
    byte_source* source_;
    input_decoder decoder_;
    std::vector<unsigned char> bytes_;
    std::vector<char16_t> units_;
};

}  // namespace xlatsrc
