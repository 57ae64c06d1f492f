/*
 * Finds a byte-order mark on construction and then serves the text behind it. The bytes read in
 * that search wait in head_; without UTF-16 they are handed out first, and later reads go straight
 * to the inner source. UTF-16 text keeps passing through head_: read_utf16 appends raw bytes,
 * convert takes whole units off the front, and high_ carries a high surrogate across calls.
 */
#include "text/unmarked_source.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/utf16.hpp"
#include "text/utf8.hpp"

namespace xlatsrc {

namespace {

constexpr unsigned char no_character = 0xFF;

unsigned char* put_utf8(char32_t code_point, unsigned char* out) {
    return reinterpret_cast<unsigned char*>(write_utf8(code_point, reinterpret_cast<char*>(out)));
}

}  // namespace

unmarked_source::unmarked_source(byte_source& inner) : inner_(&inner) {
    // A pipe may deliver the mark in pieces.
    std::array<unsigned char, 1 << 12> block;
    // Three bytes hold the longest mark. An input that ends sooner leaves the loop with what it
    // gave, so a two-byte mark alone is still found.
    while (head_.size() < 3) {
        const auto count = inner.read(block);
        if (!count) {
            head_failed_ = true;
            return;
        }
        if (*count == 0) {
            at_end_ = true;
            break;
        }
        head_.append(reinterpret_cast<const char*>(block.data()), *count);
    }
    if (head_.starts_with("\xEF\xBB\xBF")) {
        mark_ = byte_order_mark::utf8;
        head_.erase(0, 3);
    } else if (head_.starts_with("\xFF\xFE") || head_.starts_with("\xFE\xFF")) {
        mark_ = head_[0] == '\xFF' ? byte_order_mark::utf16le : byte_order_mark::utf16be;
        head_.erase(0, 2);
    }
    first_bytes_ = head_;
}

std::optional<std::size_t> unmarked_source::read(std::span<unsigned char> buffer) {
    // The constructor only notes a failed read; it is reported here, on every call.
    if (head_failed_) return std::nullopt;
    if (mark_ == byte_order_mark::utf16le || mark_ == byte_order_mark::utf16be)
        return read_utf16(buffer);
    if (!head_.empty()) {
        const std::size_t count = std::min(buffer.size(), head_.size());
        std::memcpy(buffer.data(), head_.data(), count);
        head_.erase(0, count);
        return count;
    }
    if (at_end_) return 0;
    return inner_->read(buffer);
}

// Converts the whole units of head_ while `buffer` has room for the longest
// character, keeping an odd byte and an unpaired high surrogate for later.
std::size_t unmarked_source::convert(std::span<unsigned char> buffer) {
    const bool little_endian = mark_ == byte_order_mark::utf16le;
    unsigned char* out = buffer.data();
    unsigned char* const end = out + buffer.size();
    std::size_t at = 0;
    // One pass writes at most four bytes: a surrogate pair's character, or FF for an abandoned
    // high surrogate and up to three bytes for the unit after it. Room for five is therefore
    // enough.
    for (; at + 2 <= head_.size() && end - out >= 5; at += 2) {
        const auto first = static_cast<unsigned char>(head_[at]);
        const auto second = static_cast<unsigned char>(head_[at + 1]);
        // The bytes 41 00 make 0x0041 in little-endian order and 0x4100 in big-endian.
        const auto unit = static_cast<char16_t>(little_endian ? second << 8 | first : first << 8 | second);
        if (high_ != 0) {
            if (is_low_surrogate(unit)) {
                out = put_utf8(combine_surrogates(high_, unit), out);
                high_ = 0;
                continue;
            }
            *out++ = no_character;
            // The current unit is not used up by this: it goes on below, as it may be a character
            // or begin a pair itself.
            high_ = 0;
        }
        if (is_high_surrogate(unit))
            high_ = unit;
        else if (is_low_surrogate(unit))
            *out++ = no_character;
        else
            out = put_utf8(unit, out);
    }
    head_.erase(0, at);
    return static_cast<std::size_t>(out - buffer.data());
}

std::optional<std::size_t> unmarked_source::read_utf16(std::span<unsigned char> buffer) {
    std::array<unsigned char, 1 << 14> block;
    for (;;) {
        // With the buffer size the header asks for, a count of 0 means that head_ ran out of whole
        // units, perhaps after one went into high_. It does not mean the end, so more is read.
        if (const std::size_t count = convert(buffer); count != 0) return count;
        if (at_end_) {
            // What is left forms no character: an odd byte, a lone high surrogate.
            if (head_.empty() && high_ == 0) return 0;
            head_.clear();
            high_ = 0;
            // An odd byte and a waiting high surrogate together give a single FF. Both are cleared
            // first, so the next call returns 0.
            buffer[0] = no_character;
            return 1;
        }
        const auto count = inner_->read(std::span(block).first(std::min(block.size(), buffer.size())));
        if (!count) return std::nullopt;
        if (*count == 0) at_end_ = true;
        head_.append(reinterpret_cast<const char*>(block.data()), *count);
    }
}

}  // namespace xlatsrc
