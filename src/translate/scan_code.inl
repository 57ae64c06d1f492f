// Source text: its engine, and the kernel of plain runs before words are cached.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

// Source text from `p` on, its words included, in chunks of the input with
// room made in the output for each: plain runs are copied by a kernel,
// and each word is spelled straight into the output, replaced by its
// word rule's value once it ends. A word is looked up by its bytes
// (byte_word_index) where it can be, else by its units. A character that
// this engine does not take (one that changes the state, needs decoding
// or conversion, or has a long value) goes to text_engine, and a word
// still going on at the end of a chunk to word_engine. Returns where it
// stopped.
template <bool utf8_input>
inline const unsigned char* scanner::code_engine(const unsigned char* p, const unsigned char* const end) {
    const byte_set& plain = copied_sets_[static_cast<std::size_t>(scan_state::in_code)];
    const char_spelling* const table = spellings_.table();
    while (p != end) {
        const unsigned char* const chunk_end = p + std::min<std::size_t>(end - p, code_chunk);
        char* out = out_.reserve(code_chunk_room);
        // The word being spelled: where it begins in the output (null
        // outside words) and in the input.
        char* word_begin = nullptr;
        const unsigned char* word_start = nullptr;
        const char_spelling* entry = nullptr;
        std::size_t bytes = 0;
        while (p < chunk_end) {
            // Plain source text, copied as it stands, up to the chunk's
            // end; once words are cached, most words, comments and
            // literals too. `key_size`: the size of the key under which
            // the word that begins here is to be cached once it is
            // spelled, or 0.
            std::size_t key_size = 0;
            if (cache_)
                key_size = copy_cached_code(p, chunk_end, out);
            else
                copy_plain_code(plain, p, chunk_end, out);
            if (p == chunk_end) break;
            // The byte after the block is no continuation byte.
            entry = &table[char_index::of<utf8_input>(p, bytes)];
            if (!(entry->flags & char_spelling::in_table)) break;
            if (!(entry->flags & char_spelling::begins_word)) {
                if (bytes == 1) {
                    scan_state next = next_state(scan_state::in_code, entry->unit);
                    if (next == scan_state::in_code) break;  // a byte that is converted: text_engine
                    // A quote or a slash: written, and the state changes.
                    out_.commit(out);
                    if (next != scan_state::after_slash) {
                        next = after_quote(p, end);
                        if (cut_short_) return p;
                    }
                    out_.put(entry->unit);
                    state_ = next;
                    return p + 1;
                }
                if (utf8_pair_kind_ != run_table::copied) break;
                std::memcpy(out, p, 2);  // a two-byte character that is no letter
                out += 2;
                p += 2;
                continue;
            }
            if (!(entry->flags & char_spelling::spelled_inline)) break;  // the number sign, a long value
            // A word: its letters and digits spelled from the tables.
            word_begin = out;
            word_start = p;
            entry = spell_inline<utf8_input>(entry, bytes, p, chunk_end, out);
            if (entry == nullptr || entry->needs_slow_step()) break;
            // The word ends here. It is cached where the run of word
            // bytes was the word itself.
            const bool cached = key_size == static_cast<std::size_t>(p - word_start);
            if (const spelled_word_value found = find_spelled_word(word_start, p); found.value.data()) {
                if (char* const value_end = replace_spelling(found, word_begin, out)) {
                    out = value_end;
                } else {
                    // Longer than the spelling (such as a keyword that
                    // replaces a short native one): written on its own,
                    // and cached from a copy.
                    out_.commit(word_begin);
                    out_.put_bytes(found.value);
                    out = out_.reserve(code_chunk_room);
                    if (cached) cache_word(word_start, key_size, found.value);
                    word_begin = nullptr;
                    continue;
                }
            }
            if (cached) cache_output(word_start, key_size, word_begin, out);
            word_begin = nullptr;
        }
        if (word_begin != nullptr) {
            // The word goes on past the chunk, or at a character this
            // engine does not take: word_engine goes on with it, from its
            // units and its spelling.
            collect_word(word_start, p);
            const std::size_t spelled = static_cast<std::size_t>(out - word_begin);
            spelling_size_ = 0;
            make_spelling_room(spelled);
            std::memcpy(spelling_.data(), word_begin, spelled);
            spelling_size_ = spelled;
            out_.commit(word_begin);
            state_ = scan_state::in_word;
            return p;
        }
        out_.commit(out);
        if (p < chunk_end) return text_engine(p, end);  // a character this engine does not take
    }
    return p;
}

// Copies the plain source text from `p` on, 16 bytes at a time, up to the
// first byte that is not plain or to `chunk_end`, whichever comes first;
// moves `p` and `out` past it. Reads and writes 16 bytes past the end.
inline void scanner::copy_plain_code(const byte_set& plain, const unsigned char*& p,
                                     const unsigned char* const chunk_end, char*& out) {
    for (;;) {
        const unsigned run = plain.leading(p);
        std::memcpy(out, p, 16);
        out += run;
        p += run;
        if (run < 16 || p >= chunk_end) break;
    }
    if (p > chunk_end) {
        out -= p - chunk_end;
        p = chunk_end;
    }
}

}  // namespace
}  // namespace xlatsrc
