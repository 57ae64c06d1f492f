/*
 * Reads a block of bytes, decodes it into a buffer the reader owns and returns a view into that
 * buffer.
 */
#include "text/unit_reader.hpp"

namespace xlatsrc {

unit_reader::unit_reader(byte_source& source, const encoding& enc)
    : source_(&source),
      decoder_(enc),
      bytes_(block_size),
      units_(block_size + input_decoder::extra_units) {}

unit_reader::status unit_reader::read(std::u16string_view& units) {
    for (;;) {
        const auto count = source_->read(bytes_);
        if (!count) return status::failure;
        // The input may end only between characters; a decoder still holding part of one makes
        // this a failure.
        if (*count == 0) return decoder_.at_boundary() ? status::end : status::failure;
        const auto decoded = decoder_.decode({bytes_.data(), *count}, units_.data());
        if (!decoded.valid) return status::failure;
        // Bytes that complete no character yield no unit, so the loop reads on.
        if (decoded.units != 0) {
            units = {units_.data(), decoded.units};
            return status::units;
        }
    }
}

}  // namespace xlatsrc
