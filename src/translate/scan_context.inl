// What a quote or a number sign follows: the input kept before the block, and
// what the scanner carries over from the blocks before it.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

// The bytes before `p` in a double-byte input, as number_before reads
// them: every unit that it takes is one byte, and a byte of 0x80 or more
// reads as a unit of 0x80 or more, whichever of a character it is. Only
// a trail byte below 0x80 that may_be_in_number does not take needs the
// character it ends decoded: it reads as 0x80 then.
struct scanner::double_byte_units {
    scanner* scan;
    const unsigned char* p;
    std::size_t readable() const { return static_cast<std::size_t>(p - scan->history_); }
    unsigned operator[](std::size_t back) const {
        const unsigned byte = scan->before(p)[back];
        if (byte < 0x40 || byte >= 0x80 || may_be_in_number(byte) || back > readable()) return byte;
        return scan->decoded_before(p - back + 1)[1] >= 0x80 ? 0x80 : byte;
    }
};

// The input before `p`, as far back as it is kept.
inline units_before<unsigned char> scanner::before(const unsigned char* p) const {
    return {p, static_cast<std::size_t>(p - history_)};
}

// The state after the quote at `p` in source text, with `end` the end of
// the block; cut_short_ set where the character after it is not read yet.
inline scan_state scanner::after_quote(const unsigned char* p, const unsigned char* end) {
    if (*p == '\'' && p + 1 == end && !last_block_) {
        cut_short_ = true;
        return scan_state::in_code;
    }
    const number_reader numbers = *p == '\'' ? number_reader_before(p) : number_reader();
    const scan_state next = input_->kind == encoding_kind::double_byte
                                ? state_after_quote(*p, decoded_before(p), numbers, p[1])
                                : state_after_quote(*p, before(p), numbers, p[1]);
    if (next == scan_state::raw_delimiter) raw_.open();
    if (*p == '\'' && next == scan_state::in_code) separators_.push_back(offset_of(p));
    return next;
}

// The number reader before `p` (lexical_rules.hpp), read forwards from
// the last unit before it that tells the reader's state alone: never
// further back than the digit separator or literal before, whose end the
// scanner met, or the start of the history.
inline number_reader scanner::number_reader_before(const unsigned char* p) {
    const std::int64_t at = offset_of(p);
    const auto was_separator = [&](std::size_t back) {
        return std::binary_search(separators_.begin(), separators_.end(), at - static_cast<std::int64_t>(back));
    };
    if (input_->kind == encoding_kind::double_byte)
        return number_before(double_byte_units{this, p}, was_separator, numbers_at_history_);
    return number_before(before(p), was_separator, numbers_at_history_);
}

// The input's offset of `p`, which points into the block or its history.
inline std::int64_t scanner::offset_of(const unsigned char* p) const { return history_offset_ + (p - history_); }

// The history of the next block begins at `next_history`: the number
// reader and the line start before it are kept, and the separators from
// it on.
inline void scanner::keep_context(const unsigned char* next_history) {
    if (next_history == history_) return;
    numbers_at_history_ = number_reader_before(next_history);
    line_start_at_history_ = begins_line(before(next_history), line_start_at_history_);
    history_offset_ = offset_of(next_history);
    separators_.erase(separators_.begin(),
                      std::lower_bound(separators_.begin(), separators_.end(), history_offset_));
}

// The units before `p` in a double-byte input, decoded from the last
// byte before it that is a character by itself and ends every run that
// source_context.hpp reads (a byte less than 0x40 other than a digit, a
// period or an apostrophe), or else from the first byte of the history
// that is a character by itself. A later place of the same block with no
// such byte since the last one decoded goes on from there: a line of
// quotes between letters is decoded once, not once for each quote.
inline units_before<char16_t> scanner::decoded_before(const unsigned char* p) {
    const auto ends_runs = [](unsigned char byte) {
        return byte < 0x40 && !is_ascii_digit(byte) && byte != '.' && byte != '\'';
    };
    const unsigned char* q = p;
    const unsigned char* const earliest = decoded_to_ != nullptr && decoded_to_ <= p ? decoded_to_ : history_;
    while (q > earliest && !ends_runs(q[-1])) --q;
    if (q == decoded_to_) {
        q = decoded_to_;  // nothing since the last decoded place changes where decoding starts
    } else if (q > history_) {
        --q;
        context_units_.clear();
        decoded_from_ = q;
    } else {
        while (q < p && *q >= 0x40) ++q;
        context_units_.clear();
        decoded_from_ = q;
    }
    while (q < p) {
        char16_t units[2];
        const decode_step step = decode_character(*input_, q, p, units);
        if (step.kind != decode_step::done) fail_at(q, p);
        context_units_.insert(context_units_.end(), units, units + step.units);
        q += step.bytes;
    }
    decoded_to_ = p;
    return {context_units_.data() + context_units_.size(), context_units_.size()};
}

}  // namespace
}  // namespace xlatsrc
