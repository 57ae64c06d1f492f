/*
 * Scans bytes block by block for the first sequence that does not decode, keeping line, column and
 * unit counts as it goes. Blocks are fed in order and finish is called last, since only then are
 * leftover bytes known to be a cut character. The free functions measure a bad sequence and format
 * it for a message.
 */
#include "text/malformed_text.hpp"

#include "text/decoder.hpp"
#include "text/unreadable_text.hpp"

namespace xlatsrc {


// Copies the position reached so far, then adds `at`, which counts from the start of pending_. It
// returns false so that feed can pass the result straight on.
bool malformed_finder::found(std::size_t at, std::size_t length, bool cut_short) {
    found_ = place_;
    found_->offset += at;
    found_->bytes.assign(pending_, at, length);
    found_->cut_short = cut_short;
    return false;
}

bool malformed_finder::feed(std::span<const unsigned char> block) {
    if (found_) return false;
    pending_.append(reinterpret_cast<const char*>(block.data()), block.size());
    const auto* const start = reinterpret_cast<const unsigned char*>(pending_.data());
    const auto* const end = start + pending_.size();
    const auto* p = start;
    while (p != end) {
        char16_t units[2];
        const decode_step step = decode_character(*enc_, p, end, units);
        // The bytes from p on stay in pending_ and are decoded again together with the next block.
        if (step.kind == decode_step::unfinished) break;
        if (step.kind == decode_step::invalid)
            return found(static_cast<std::size_t>(p - start), malformed_length(*enc_, p, end), false);
        if (units[0] == u'\n') {
            // The CR before this LF has already counted the line. after_cr_ outlives the call, so
            // a CR LF split between two blocks still counts once.
            if (!after_cr_) ++place_.line;
            place_.column = 1;
        } else if (units[0] == u'\r') {
            ++place_.line;
            place_.column = 1;
        } else {
            ++place_.column;
        }
        after_cr_ = units[0] == u'\r';
        place_.units += step.units;
        p += step.bytes;
    }
    place_.offset += static_cast<std::uint64_t>(p - start);
    pending_.erase(0, static_cast<std::size_t>(p - start));
    return true;
}

std::optional<malformed_at> malformed_finder::finish() {
    if (!found_ && !pending_.empty()) found(0, pending_.size(), true);
    return found_;
}

// Needs p before end, as the first byte is read before any length check. In UTF-8, E2 82 41 gives
// 2: E2 announces three bytes, but 41 is no continuation byte.
std::size_t malformed_length(const encoding& enc, const unsigned char* p, const unsigned char* end) {
    const auto available = static_cast<std::size_t>(end - p);
    if (enc.kind == encoding_kind::double_byte) return enc.is_lead_byte(*p) && available >= 2 ? 2 : 1;
    if (enc.kind != encoding_kind::utf8) return 1;
    const unsigned char lead = *p;
    const std::size_t announced = lead < 0xC2 || lead >= 0xF5 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::size_t length = 1;
    while (length < announced && length < available && (p[length] & 0xC0) == 0x80) ++length;
    return length;
}

unreadable_text unreadable_at(const encoding& enc, std::uint64_t offset, const unsigned char* p,
                              const unsigned char* end, bool cut_short) {
    const std::size_t length = cut_short ? static_cast<std::size_t>(end - p) : malformed_length(enc, p, end);
    return unreadable_text(offset, std::string(reinterpret_cast<const char*>(p), length), cut_short, enc);
}

std::string hex_bytes(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty()) text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace xlatsrc
