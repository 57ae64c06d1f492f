// Words: the spelling of their characters, and the engine of a word that goes
// on past what code_engine takes.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

// Spells a word from `p` on into `out`, a character at a time, while each
// character is spelled inline and begins before `end`: `entry` is the
// spelling of the first, `bytes` long. Moves `p` and `out` past what is
// spelled; returns the entry of the character that stopped it, or null
// at `end`. Each character's spelling is copied as 16 bytes, one vector
// move: the bytes past its size are overwritten next, or are padding.
template <bool utf8_input>
inline const char_spelling* scanner::spell_inline(const char_spelling* entry, std::size_t bytes,
                                                  const unsigned char*& p, const unsigned char* const end,
                                                  char*& out) const {
    const char_spelling* const table = spellings_.table();
    for (;;) {
        std::memcpy(out, entry->bytes, spelling_table::readable_from_bytes);
        out += entry->size;
        p += bytes;
        if (p >= end) return nullptr;
        entry = &table[char_index::of<utf8_input>(p, bytes)];
        if (!(entry->flags & char_spelling::spelled_inline)) return entry;
    }
}

// Takes the units of a word that spell_inline spelled, [p, end) of the
// input: each a byte that is a character by itself or a two-byte UTF-8
// character.
inline void scanner::collect_word(const unsigned char* p, const unsigned char* const end) {
    word_size_ = 0;
    word_hash_ = rule_index::word_hash_seed;
    word_may_change_ = false;
    add_units(p, end);
}

// The same for more of the word, whose units so far are collected.
inline void scanner::add_units(const unsigned char* p, const unsigned char* const end) {
    make_word_room(static_cast<std::size_t>(end - p));
    std::uint32_t hash = word_hash_;
    while (p < end) {
        const char_spelling& entry = spellings_.of_byte(*p);
        char16_t unit = entry.unit;
        if (!(entry.flags & char_spelling::in_table)) {
            unit = utf8_pair_unit(p);
            p += 2;
        } else {
            ++p;
        }
        word_[word_size_++] = unit;
        hash = rule_index::next_word_hash(hash, unit);
    }
    word_hash_ = hash;
}

// The engine of a word that code_engine or text_engine began: collects
// its letters and digits, with their units, spelled by spell_inline where
// it can and by slow_word_step where not; the character after the word is
// handled again as source text. Room for a chunk of the word is made
// first, so that the spelling checks none.
inline const unsigned char* scanner::word_engine(const unsigned char* p, const unsigned char* const end) {
    while (p != end) {
        const unsigned char* const chunk_end = p + std::min<std::size_t>(end - p, word_chunk);
        make_word_room(word_chunk);
        const unsigned char* const from = p;
        std::size_t bytes = 0;
        const char_spelling* stop = &spelling_at(p, bytes);
        if (stop->flags & char_spelling::spelled_inline) {
            char* spelling = spelling_.data() + spelling_size_;
            stop = utf8_ ? spell_inline<true>(stop, bytes, p, chunk_end, spelling)
                         : spell_inline<false>(stop, bytes, p, chunk_end, spelling);
            spelling_size_ = static_cast<std::size_t>(spelling - spelling_.data());
            add_units(from, p);
        }
        if (stop == nullptr) continue;  // the chunk's end
        if (stop->needs_slow_step()) {
            const unsigned char* const next = slow_word_step(p, end);
            if (next == nullptr) return p;  // cut short by the end of the block
            if (next != p) {
                p = next;
                continue;
            }
        }
        end_word(*p);
        return p;
    }
    return p;  // the word may go on in the next block
}

// One character of a word that the tables do not spell inline: the
// position after it; `p` itself where it ends the word; null where it is
// cut short.
inline const unsigned char* scanner::slow_word_step(const unsigned char* p, const unsigned char* end) {
    std::size_t bytes = 0;
    const char_spelling* entry = &spelling_at(p, bytes);
    if (!(entry->flags & char_spelling::in_table) && utf8_ && is_utf8_pair(p)) {
        entry = &spellings_.of_utf8_pair(p);  // its row was not made yet
        bytes = 2;
    }
    if (entry->flags & char_spelling::in_table) {
        if (!(entry->flags & char_spelling::goes_on_word)) return p;
        add_to_word(*entry);
        return p + bytes;
    }
    character c;
    if (!decode(p, end, c)) return nullptr;
    if (c.count != 1) return p;
    const char_spelling made = make_char_spelling(c.units[0], *rules_, *classes_, *encoder_);
    if (!(made.flags & char_spelling::goes_on_word)) return p;
    add_to_word(made);
    return p + c.bytes;
}

inline void scanner::begin_word(const char_spelling& first) {
    state_ = scan_state::in_word;
    directive_word_ = false;
    word_size_ = spelling_size_ = 0;
    word_hash_ = rule_index::word_hash_seed;
    word_may_change_ = false;
    add_to_word(first);
}

// The entry of the character at `p` (see spelling_table::at).
inline const char_spelling& scanner::spelling_at(const unsigned char* p, std::size_t& bytes) const {
    return utf8_ ? spellings_.at<true>(p, bytes) : spellings_.at<false>(p, bytes);
}

// Room for `count` more units and the spelling of as many spellings held inline.
inline void scanner::make_word_room(std::size_t count) {
    if (word_.size() - word_size_ < count) word_.resize(std::max(2 * word_.size(), word_size_ + count));
    make_spelling_room((count + 1) * char_spelling::inline_size);
}

// Room for `count` more bytes of spelling, and the padding of a short copy.
inline void scanner::make_spelling_room(std::size_t count) {
    const std::size_t room = count + scan_output::padded_size;
    if (spelling_.size() - spelling_size_ < room)
        spelling_.resize(std::max(2 * spelling_.size(), spelling_size_ + room));
}

inline void scanner::add_to_word(const char_spelling& entry) {
    make_word_room(1);
    word_[word_size_++] = entry.unit;
    word_hash_ = rule_index::next_word_hash(word_hash_, entry.unit);
    word_may_change_ |= (entry.flags & char_spelling::typed) != 0;
    if (entry.flags & char_spelling::long_value) return add_long_value(entry.unit);
    std::memcpy(spelling_.data() + spelling_size_, entry.bytes, char_spelling::inline_size);
    spelling_size_ += entry.size;
}

inline void scanner::add_long_value(char16_t unit) {
    std::string_view value;
    rules_->find_char(unit, value);
    make_spelling_room(value.size() + char_spelling::inline_size);
    std::memcpy(spelling_.data() + spelling_size_, value.data(), value.size());
    spelling_size_ += value.size();
}

}  // namespace
}  // namespace xlatsrc
