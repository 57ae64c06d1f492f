// An input's byte-order mark, which says its encoding whatever the locale:
// a source that finds it and serves the text after it, UTF-16 as UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/byte_io.hpp"

namespace xlatsrc {

enum class byte_order_mark { none, utf8, utf16le, utf16be };

// Serves the bytes of `inner` after its byte-order mark. The text of a UTF-16
// input comes converted to UTF-8; a unit that is no character there (a
// surrogate without its pair, an odd last byte) comes as the byte FF, which
// no UTF-8 text holds, so that decoding stops at its place.
class unmarked_source final : public byte_source {
public:
    // Reads the first bytes of `inner` to find the mark.
    explicit unmarked_source(byte_source& inner);

    byte_order_mark mark() const { return mark_; }

    // The first bytes of the text, as the first reads gave them (after the
    // mark, not converted): enough to tell what kind of text it is.
    std::string_view first_bytes() const { return first_bytes_; }

    // Reads into `buffer`, which holds at least 8 bytes.
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override;

private:
    std::optional<std::size_t> read_utf16(std::span<unsigned char> buffer);
    std::size_t convert(std::span<unsigned char> buffer);

    byte_source* inner_;
    byte_order_mark mark_ = byte_order_mark::none;
    std::string head_;     // bytes read while looking for the mark, not yet served
    std::string first_bytes_;
    bool head_failed_ = false;
    bool at_end_ = false;  // the inner source has ended
    char16_t high_ = 0;    // a high surrogate waiting for its pair; 0: none
};

}  // namespace xlatsrc
