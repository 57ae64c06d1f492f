#include "translate/scan_output.hpp"

#include <stdexcept>

namespace xlatsrc {

scan_output::scan_output(byte_sink& sink, const narrow_encoder& encoder)
    : sink_(&sink), encoder_(&encoder) {
    buffer_.reserve(block_size + 4096);
}

bool scan_output::complete_pair(char16_t unit) {
    const char16_t high = pending_high_;
    pending_high_ = 0;
    if (is_low_surrogate(unit)) {
        encoder_->append_supplementary(combine_surrogates(high, unit), buffer_);
        flush_if_full();
        return true;
    }
    buffer_.push_back('?');
    return false;
}

void scan_output::put_run(std::u16string_view units) {
    if (units.empty()) return;
    if (pending_high_ != 0) {
        put(units.front());
        units.remove_prefix(1);
        if (units.empty()) return;
    }
    if (is_high_surrogate(units.back())) {
        encoder_->append(units.substr(0, units.size() - 1), buffer_);
        pending_high_ = units.back();  // the run may end between the halves of a pair
    } else {
        encoder_->append(units, buffer_);
    }
    flush_if_full();
}

void scan_output::flush() {
    if (!sink_->write(buffer_)) throw std::runtime_error("Cannot write to output file");
    buffer_.clear();
}

void scan_output::finish() {
    drop_pending();
    flush();
}

}  // namespace xlatsrc
