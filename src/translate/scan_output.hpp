// The scanner's output: units converted into a block buffer that goes to the
// sink when full. A high surrogate is held until the next unit, so that a
// pair written in two steps is still one character.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_io.hpp"
#include "text/narrow.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

class scan_output {
public:
    static constexpr std::size_t block_size = 1 << 16;

    scan_output(byte_sink& sink, const narrow_encoder& encoder);

    void put(char16_t unit) {
        if (pending_high_ != 0 && complete_pair(unit)) return;
        if (is_high_surrogate(unit)) {
            pending_high_ = unit;
            return;
        }
        encoder_->append_unit(unit, buffer_);
        flush_if_full();
    }

    // Writes a run of units, as put() would one by one.
    void put_run(std::u16string_view units);

    // The buffer that narrow text of words is appended to; call
    // text_appended() afterwards.
    std::string& text_buffer() {
        drop_pending();
        return buffer_;
    }
    void text_appended() { flush_if_full(); }

    // Writes out everything held. Throws "Cannot write to output file".
    void finish();

private:
    // With a high surrogate pending: writes the pair, or the lone surrogate;
    // true when `unit` was consumed as the pair's second half.
    bool complete_pair(char16_t unit);
    void drop_pending() {
        if (pending_high_ != 0) {
            buffer_.push_back('?');
            pending_high_ = 0;
        }
    }
    void flush_if_full() {
        if (buffer_.size() >= block_size) flush();
    }
    void flush();

    byte_sink* sink_;
    const narrow_encoder* encoder_;
    std::string buffer_;
    char16_t pending_high_ = 0;
};

}  // namespace xlatsrc
