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
    bool beside_other_digits = false;
    if (*p == '\'' && (before(p)[1] >= 0x80 || p[1] >= 0x80 || input_->kind == encoding_kind::double_byte)) {
        char16_t next_unit = 0;
        if (!unit_at(p + 1, end, next_unit)) return scan_state::in_code;
        beside_other_digits = separates_other_digits(numbers, unit_before(p), next_unit);
    }
    const scan_state next = input_->kind == encoding_kind::double_byte
                                ? state_after_quote(*p, decoded_before(p), numbers, p[1], beside_other_digits)
                                : state_after_quote(*p, before(p), numbers, p[1], beside_other_digits);
    if (next == scan_state::raw_delimiter) raw_.open();
    if (*p == '\'' && next == scan_state::in_code) separators_.push_back(offset_of(p));
    return next;
}

// The unit of the character at `p`, or 0 for one of two units or none;
// false, with cut_short_ set, where it goes on past `end` of a block that
// is not the last.
inline bool scanner::unit_at(const unsigned char* p, const unsigned char* end, char16_t& unit) {
    char16_t units[2] = {};
    const decode_step step = decode_character(*input_, p, end, units);
    if (step.kind == decode_step::unfinished && !last_block_) {
        cut_short_ = true;
        return false;
    }
    unit = step.kind == decode_step::done && step.units == 1 ? units[0] : 0;
    return true;
}

// The unit of the character that ends before `p`, as far back as the input
// is kept; 0 for one of two units or none.
inline char16_t scanner::unit_before(const unsigned char* p) {
    const std::size_t readable = before(p).readable();
    if (readable == 0) return 0;
    if (input_->kind == encoding_kind::double_byte) return static_cast<char16_t>(decoded_before(p)[1]);
    std::size_t back = 1;
    if (input_->kind == encoding_kind::utf8)
        while (back < 3 && back < readable && (p[-static_cast<std::ptrdiff_t>(back)] & 0xC0) == 0x80) ++back;
    char16_t units[2] = {};
    const decode_step step = decode_character(*input_, p - back, p, units);
    return step.kind == decode_step::done && step.units == 1 && step.bytes == back ? units[0] : 0;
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
