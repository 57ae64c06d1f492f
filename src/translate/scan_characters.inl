// Single characters: the states that take one character at a time, the
// decoding of characters the tables do not hold, and the per-state byte sets.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

// The states that take one character only (after a slash, an asterisk in
// a comment, a backslash in a literal). The second unit of a pair goes on
// the text in the state that follows, so a pair is one step.
inline const unsigned char* scanner::single_step(const unsigned char* p, const unsigned char* end) {
    character c;
    if (!next_character(p, end, c)) return p;
    const char16_t unit = c.units[0];
    switch (state_) {
    case scan_state::after_slash:
        if (unit == u'*' || unit == u'/') break;
        state_ = scan_state::in_code;  // handled again as source text
        return p;
    case scan_state::directive_blanks:
        if (is_blank(unit)) return put(c), p + c.bytes;
        state_ = scan_state::in_code;  // handled again as source text, unless it begins the directive's word
        if (c.count != 1 || !begins_directive_word(unit, *classes_)) return p;
        begin_word(make_char_spelling(unit, *rules_, *classes_, *encoder_));
        directive_word_ = true;
        return p + c.bytes;
    case scan_state::raw_delimiter:
    case scan_state::in_raw_string:
        state_ = raw_.step(state_, unit);
        return put(c), p + c.bytes;
    default:
        break;
    }
    state_ = next_state(state_, unit);
    put(c);
    return p + c.bytes;
}

// Per state, the set of bytes that go on its runs and are copied.
inline std::vector<byte_set> scanner::copied_sets(const run_table& runs, vector_level level) {
    std::vector<byte_set> sets;
    for (const auto& kinds : runs.kinds) {
        std::array<bool, 256> members{};
        for (unsigned byte = 0; byte < 256; ++byte) members[byte] = kinds[byte] == run_table::copied;
        // The zero byte after each block ends every run (a zero byte of the
        // input is written as nothing anyway, so it is never copied).
        members[0] = false;
        sets.emplace_back(members, level);
    }
    return sets;
}

// The bytes that can be part of a word: each that goes on a word or
// is no character by itself (in UTF-8, every byte of 0x80 or more).
inline byte_set scanner::word_byte_set(const spelling_table& spellings, vector_level level) {
    std::array<bool, 256> members{};
    for (unsigned byte = 1; byte < 256; ++byte) {
        const char_spelling& entry = spellings.of_byte(static_cast<unsigned char>(byte));
        members[byte] = (entry.flags & char_spelling::goes_on_word) || !(entry.flags & char_spelling::in_table);
    }
    return byte_set(members, level);
}

inline bool scanner::is_text_state(scan_state state) {
    return state == scan_state::in_block_comment || state == scan_state::in_line_comment ||
           state == scan_state::in_string || state == scan_state::in_char;
}

// Decodes the character at p, which the tables do not hold; false with
// cut_short_ set when it goes on past `end`.
[[nodiscard]] inline bool scanner::decode(const unsigned char* p, const unsigned char* end, character& c) {
    const decode_step step = decode_character(*input_, p, end, c.units);
    if (step.kind == decode_step::invalid) fail_at(p, end);
    if (step.kind == decode_step::unfinished) {
        cut_short_ = true;
        return false;
    }
    c.bytes = step.bytes;
    c.count = step.units;
    return true;
}

// Decodes a character of a run already measured, which holds whole
// characters only: one cut short there is a fault of the input all the same.
inline character scanner::decode_whole(const unsigned char* p, const unsigned char* end) const {
    character c;
    const decode_step step = decode_character(*input_, p, end, c.units);
    if (step.kind != decode_step::done) fail_at(p, end);
    c.bytes = step.bytes;
    c.count = step.units;
    return c;
}

// The character at p, from the tables where its byte is a character by
// itself; as decode where not.
[[nodiscard]] inline bool scanner::next_character(const unsigned char* p, const unsigned char* end, character& c) {
    const char_spelling& entry = spellings_.of_byte(*p);
    if (!(entry.flags & char_spelling::in_table)) return decode(p, end, c);
    c = {1, 1, {entry.unit, 0}};
    return true;
}

inline void scanner::put(const character& c) {
    if (c.count == 1) return out_.put(c.units[0]);  // most are one ASCII unit: encoded inline
    out_.put_run({c.units, c.count});
}

}  // namespace
}  // namespace xlatsrc
