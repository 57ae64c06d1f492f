/*
 * Holds the slower paths of the buffered output: a surrogate held from an earlier call, runs too
 * long for the inline path, and a full buffer. Bytes gather in one buffer, which make_room empties
 * to the sink before it grows. Half a pair left without its other half comes out as a question
 * mark.
 */
#include "translate/scan_output.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "text/uninitialized_array.hpp"

namespace xlatsrc {

namespace {

// Units converted per step of a run, so that a run needs bounded room.
constexpr std::size_t run_chunk = 4096;

}  // namespace

scan_output::scan_output(byte_sink& sink, const narrow_encoder& encoder)
    : sink_(&sink),
      encoder_(&encoder),
      buffer_(uninitialized_array<char>(block_size)),
      capacity_(block_size) {}

// On false, only the question mark for the held half is written, and the caller still has to write
// `unit` itself.
bool scan_output::complete_pair(char16_t unit) {
    const char16_t high = pending_high_;
    pending_high_ = 0;
    if (is_low_surrogate(unit)) {
        char* out = reserve_room(2 * narrow_encoder::max_bytes_per_unit);
        used_ = static_cast<std::size_t>(
            encoder_->encode_supplementary(combine_surrogates(high, unit), out) - buffer_.get());
        return true;
    }
    *reserve_room(1) = '?';
    ++used_;
    return false;
}

void scan_output::drop_pending() {
    if (pending_high_ == 0) return;
    pending_high_ = 0;
    *reserve_room(1) = '?';
    ++used_;
}

void scan_output::put_long_run(std::u16string_view units) {
    if (units.empty()) return;
    if (pending_high_ != 0) {
        put(units.front());
        units.remove_prefix(1);
        if (units.empty()) return;
    }
    // The run may end between the halves of a pair; the first half waits.
    if (is_high_surrogate(units.back())) {
        pending_high_ = units.back();
        units.remove_suffix(1);
    }
    while (!units.empty()) {
        std::size_t count = std::min(units.size(), run_chunk);
        // The last unit is no high surrogate here, so one more unit exists: a chunk of 4096 ending
        // in a high half becomes 4097.
        if (count < units.size() && is_high_surrogate(units[count - 1])) ++count;  // keep a pair whole
        char* out = reserve_room(count * narrow_encoder::max_bytes_per_unit);
        used_ = static_cast<std::size_t>(encoder_->encode_run(units.substr(0, count), out) - buffer_.get());
        units.remove_prefix(count);
    }
}

void scan_output::put_long_bytes(std::string_view bytes) {
    while (!bytes.empty()) {
        // Fills the buffer to the brim before each write: 600000 bytes into an empty 524288-byte
        // buffer cause one full write and leave 75712 held.
        if (used_ == capacity_) flush();
        const std::size_t count = std::min(bytes.size(), capacity_ - used_);
        std::memcpy(buffer_.get() + used_, bytes.data(), count);
        used_ += count;
        bytes.remove_prefix(count);
    }
}

void scan_output::make_room(std::size_t count) {
    flush();
    if (count > capacity_) {
        // Nothing is copied over, since flush has just emptied the old buffer; pointers from an
        // earlier reserve end here.
        buffer_ = uninitialized_array<char>(count);
        capacity_ = count;
    }
}

void scan_output::flush() {
    if (used_ != 0 && !failed_ && !sink_->write({buffer_.get(), used_})) failed_ = true;
    // Emptied even after a failure, dropping the bytes, so that callers still find room.
    used_ = 0;
}

void scan_output::finish() {
    drop_pending();
    flush();
    if (failed_) throw std::runtime_error("Cannot write to output file");
}

}  // namespace xlatsrc
