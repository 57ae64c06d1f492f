// The scanner's output: units converted straight into a block buffer that
// goes to the sink when full. A high surrogate is held until the next unit,
// so that a pair written in two steps is still one character.
//
// A failed write is remembered rather than thrown, so that the scanner can
// first finish reading the block it is in: a byte sequence that is no
// character anywhere in that block is reported before the write failure.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "text/byte_io.hpp"
#include "text/narrow.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

class scan_output {
public:
    // Each write to a file costs something beyond the copy of its bytes, so
    // blocks are large (bench/HISTORY.md has what 512 KB gained over 128 KB);
    // larger blocks gained no more than the measurements vary, and cost memory.
    static constexpr std::size_t block_size = 1 << 19;

    scan_output(byte_sink& sink, const narrow_encoder& encoder);

    void put(char16_t unit) {
        if (pending_high_ != 0 && complete_pair(unit)) return;
        if (is_high_surrogate(unit)) {
            pending_high_ = unit;
            return;
        }
        char* out = reserve_room(narrow_encoder::max_bytes_per_unit);
        used_ = static_cast<std::size_t>(encoder_->encode_unit(unit, out) - buffer_.get());
    }

    // Writes a run of units, as put() would one by one.
    void put_run(std::u16string_view units) {
        // Most runs are the few units between two words.
        if (units.size() <= short_run && pending_high_ == 0 && !units.empty() &&
            !is_high_surrogate(units.back())) {
            commit(encoder_->encode_run(units, reserve_room(short_run * narrow_encoder::max_bytes_per_unit)));
            return;
        }
        put_long_run(units);
    }

    // Writes narrow text as it is.
    void put_bytes(std::string_view bytes) {
        if (pending_high_ != 0) drop_pending();
        if (bytes.size() > capacity_ - used_) return put_long_bytes(bytes);
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }

    // The same for bytes that can be read up to padded_size from `bytes` on,
    // so that a short run is copied as one fixed-size block.
    static constexpr std::size_t padded_size = 32;
    void put_padded(const char* bytes, std::size_t count) {
        if (count <= padded_size && capacity_ - used_ >= padded_size && pending_high_ == 0) {
            std::memcpy(buffer_.get() + used_, bytes, padded_size);
            used_ += count;
            return;
        }
        put_bytes({bytes, count});
    }

    // Room for `count` bytes at the end of the output, to be written there
    // and committed; a pending lone surrogate is written first.
    char* reserve(std::size_t count) {
        if (pending_high_ != 0) drop_pending();
        return reserve_room(count);
    }
    void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // Whether a write to the sink has failed; nothing more goes to it then.
    bool failed() const { return failed_; }

    // Writes out everything held. Throws "Cannot write to output file" if
    // that or any earlier write failed.
    void finish();

private:
    static constexpr std::size_t short_run = 64;

    void put_long_run(std::u16string_view units);
    void put_long_bytes(std::string_view bytes);
    // With a high surrogate pending: writes the pair, or the lone surrogate;
    // true when `unit` was consumed as the pair's second half.
    bool complete_pair(char16_t unit);
    void drop_pending();
    // Room for `count` more bytes at the end of the buffer.
    char* reserve_room(std::size_t count) {
        if (used_ + count > capacity_) make_room(count);
        return buffer_.get() + used_;
    }
    void make_room(std::size_t count);
    void flush();

    byte_sink* sink_;
    const narrow_encoder* encoder_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    char16_t pending_high_ = 0;
    bool failed_ = false;
};

}  // namespace xlatsrc
