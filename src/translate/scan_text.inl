// Comments and literals, and the runs of source text that code_engine hands
// over: their engine, their run kernels, and their conversion.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

// The engine of comments and literals, and of runs of source text that
// code_engine hands over: the run of characters from `p` on that go on
// the text in the current state is written as one span, then the
// character that ends it is handled. Returns where it stopped.
inline const unsigned char* scanner::text_engine(const unsigned char* p, const unsigned char* const end) {
    const std::uint8_t* const kinds = runs_.kinds[static_cast<std::size_t>(state_)].data();
    const unsigned char* const run = p;
    unsigned kind_seen = run_table::copied;  // the kinds of the run's characters, or-ed
    for (;;) {
        bool has_pairs = false;
        p = skip_copied(state_, p, has_pairs);
        if (has_pairs) kind_seen |= utf8_pair_kind_;
        if (p == end) break;
        if (kinds[*p] == run_table::converted) {
            kind_seen |= run_table::converted;
            ++p;
            continue;
        }
        const char_spelling& entry = spellings_.of_byte(*p);
        if (entry.flags & char_spelling::in_table) {
            write_text(run, p, kind_seen);
            return end_of_text({1, 1, {entry.unit, 0}}, &entry, p, end);
        }
        if (utf8_ && end - p >= 2 && is_utf8_pair(p)) {
            if (state_ != scan_state::in_code) {
                // No delimiter is a two-byte character: in comments and
                // literals they all go on the run.
                kind_seen |= utf8_pair_kind_;
                p = copied_sets_[static_cast<std::size_t>(state_)].run_end_with_utf8_pairs(p);
                continue;
            }
            // In source text, only a letter ends the run.
            const char_spelling& pair_entry = spellings_.of_utf8_pair(p);
            if (!(pair_entry.flags & char_spelling::begins_word)) {
                kind_seen |= utf8_pair_kind_;
                p += 2;
                continue;
            }
            write_text(run, p, kind_seen);
            begin_word(pair_entry);
            return p + 2;
        }
        character c;
        if (!decode(p, end, c)) break;
        if (continues_text(state_, c.units[0], *classes_)) {
            const bool as_it_stands = encoder_->writes_as(
                {c.units, c.count}, {reinterpret_cast<const char*>(p), c.bytes});
            kind_seen |= as_it_stands ? run_table::copied : run_table::converted;
            p += c.bytes;
            continue;
        }
        write_text(run, p, kind_seen);
        return end_of_text(c, nullptr, p, end);
    }
    write_text(run, p, kind_seen);
    return p;
}

// The end of the run from `p` on of bytes that go on the text in `state`
// and are copied as they stand, and, in a comment or literal of UTF-8
// input, of two-byte characters, none of which is a delimiter; sets
// `has_pairs` where the run holds one. 32 bytes at a time at level avx2,
// else 16. The run kernel of text_engine and of the whole comments and
// literals of the cached loop.
[[gnu::always_inline]] inline const unsigned char* scanner::skip_copied(scan_state state, const unsigned char* p,
                                                                        bool& has_pairs) const {
    const byte_set& copied = copied_sets_[static_cast<std::size_t>(state)];
    const bool with_pairs = utf8_ && state != scan_state::in_code;
#ifdef XLATSRC_X86_64_VECTORS
    if (level_ == vector_level::avx2) {
        if (!with_pairs) return copied.run_end_avx2(p);
        bool pairs = false;
        p = copied.run_end_with_utf8_pairs_avx2(p, pairs);
        has_pairs |= pairs;
        return p;
    }
#endif
    p = copied.run_end(p);
    if (with_pairs && is_utf8_pair(p)) {
        has_pairs = true;
        p = copied.run_end_with_utf8_pairs(p);
    }
    return p;
}

// The kernel of comments and literals in the cached source-text loop: the
// end of the comment or literal that opens at the stop `p`, where
// cached_code_kernel may take it whole: it ends before `chunk_end`, and
// each of its bytes goes on it as the transition table says and is
// copied as it stands, or is part of a two-byte UTF-8 character
// (`has_pairs` tells whether there are any); or, for a slash that opens
// none, the end of the slash. Null where that is not so, or where `p`
// opens none: text_engine and single_step then take it one run and one
// character at a time, to the same output.
__attribute__((noinline)) const unsigned char* scanner::end_of_whole_text(const unsigned char* p,
                                                                          const unsigned char* chunk_end,
                                                                          bool& has_pairs) const {
    using enum scan_state;
    if (*p == '"' || *p == '\'') {
        // After a word or a number, the quote can open a raw string
        // literal or be a digit separator (also after a digit of another
        // script, of bytes 0x80 or more): after_quote tells.
        if (may_be_in_number(p[-1]) || p[-1] >= 0x80) return nullptr;
        return end_of_whole_literal(*p == '"' ? in_string : in_char, p, chunk_end, has_pairs);
    }
    if (*p != '/') return nullptr;
    if (p[1] == '/') {
        // To the end of the line, which is source text again.
        const unsigned char* const end = skip_copied(in_line_comment, p + 2, has_pairs);
        return end < chunk_end && is_line_end(*end) ? end : nullptr;
    }
    if (p[1] != '*') {
        // A slash that opens no comment is source text, as is the
        // character after it; at the chunk's end, that character is
        // not known yet.
        return p + 1 < chunk_end ? p + 1 : nullptr;
    }
    for (const unsigned char* q = p + 2;;) {
        q = skip_copied(in_block_comment, q, has_pairs);
        if (q >= chunk_end || *q != '*') return nullptr;
        while (*q == '*') ++q;
        if (*q == '/') return q + 1 <= chunk_end ? q + 1 : nullptr;
    }
}

// The same for a string literal (`state` in_string) or a character
// literal (in_char) that opens at `p`. After a backslash, the next
// character goes on the literal whatever it is: here a byte that is
// copied in the literal, a quote or a backslash; a line end, which
// ends a literal, is never copied in one.
inline const unsigned char* scanner::end_of_whole_literal(scan_state state, const unsigned char* p,
                                                          const unsigned char* chunk_end, bool& has_pairs) const {
    const byte_set& copied = copied_sets_[static_cast<std::size_t>(state)];
    const unsigned char quote = *p;
    const scan_state escape = next_state(state, u'\\');
    for (const unsigned char* q = p + 1;;) {
        q = skip_copied(state, q, has_pairs);
        if (q >= chunk_end) return nullptr;
        if (*q == quote) return q + 1;
        // A carriage return after the backslash leaves the escape open
        // for a line feed: single_step takes it.
        const unsigned char escaped = q[1];
        if (*q != '\\' || next_state(escape, escaped) != state ||
            !(copied.contains(escaped) || escaped == '"' || escaped == '\'' || escaped == '\\'))
            return nullptr;
        q += 2;
    }
}

// Writes the text [p, end), whole characters, from `out` on, converted
// by utf8_to_code_page: the end of what is written; null where it meets
// a character that is not converted so.
inline char* scanner::convert_whole_text(const unsigned char* p, const unsigned char* const end, char* out) {
    while (p < end) {
        const unsigned char* const next = to_code_page_.convert(p, end, end, out);
        if (next == p) return nullptr;
        p = next;
    }
    return out;
}

inline void scanner::write_text(const unsigned char* begin, const unsigned char* end, unsigned kind_seen) {
    if (kind_seen & run_table::converted) return convert_text(begin, end);
    // The input buffer is padded for this.
    out_.put_padded(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
}

// Writes a run of text, which holds whole characters only, in the output
// encoding: a character that the tables hold from its own table entry,
// any other through its units; UTF-8 that a code page writes a byte a
// character, 32 bytes at a time where it can (utf8_to_code_page).
inline void scanner::convert_text(const unsigned char* p, const unsigned char* const end) {
    if (utf8_) return convert_text<true>(p, end);
    convert_text<false>(p, end);
}

template <bool utf8_input>
inline void scanner::convert_text(const unsigned char* p, const unsigned char* const end) {
    const run_table::encoded_char* const text = runs_.encoded();
    // Where blocks are tried next: after the character that stops them,
    // or, where they stopped before they took much, after a block's worth
    // of characters converted one at a time.
    const unsigned char* blocks_from = utf8_input && to_code_page_.usable() ? p : end;
    while (p != end) {
        const unsigned char* const chunk_end = p + std::min<std::size_t>(end - p, convert_chunk);
        // Each byte gives at most the size of an encoded character; the last character
        // (or block) may go on past the chunk.
        char* out = out_.reserve((convert_chunk + 32) * sizeof(run_table::encoded_char));
        while (p < chunk_end) {
            if (p >= blocks_from) {
                const unsigned char* const from = p;
                p = to_code_page_.convert(p, chunk_end, end, out);
                blocks_from = p - from < 16 ? p + 32 : p + 1;
                if (p >= chunk_end) break;
            }
            std::size_t bytes = 0;
            const run_table::encoded_char& entry =
                text[utf8_input ? char_index::of_utf8_without_branch(p, bytes) : char_index::of<false>(p, bytes)];
            if (entry.size == run_table::not_encoded) {
                if (bytes == 2 && runs_.make_encoded_row(p)) continue;
                const character c = decode_whole(p, end);
                out = encoder_->encode_run({c.units, c.count}, out);
                p += c.bytes;
                continue;
            }
            std::memcpy(out, &entry, sizeof entry);
            out += entry.size;
            p += bytes;
        }
        out_.commit(out);
    }
}

// The character that ends a run of text, with its spelling where the
// tables hold one: it begins a word or changes the state.
inline const unsigned char* scanner::end_of_text(const character& c, const char_spelling* entry, const unsigned char* p,
                                                 const unsigned char* end) {
    const char16_t unit = c.units[0];
    if (state_ == scan_state::in_code &&
        (entry ? (entry->flags & char_spelling::begins_word) != 0 : begins_word(unit, *classes_))) {
        // A letter is never half of a pair.
        begin_word(entry ? *entry : make_char_spelling(unit, *rules_, *classes_, *encoder_));
        if (unit == u'#') {
            hash_begins_line_ = begins_line(before(p), line_start_at_history_);
            if (!number_sign_joins_word(hash_begins_line_)) end_hash_word(0);  // a word by itself
        }
        return p + c.bytes;
    }
    if (state_ == scan_state::in_code && (unit == u'"' || unit == u'\'')) {
        const scan_state next = after_quote(p, end);
        if (cut_short_) return p;
        state_ = next;
    } else {
        state_ = next_state(state_, unit);
    }
    put(c);
    return p + c.bytes;
}

}  // namespace
}  // namespace xlatsrc
