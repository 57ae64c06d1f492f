#include "translate/scanner.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "text/decoder.hpp"
#include "text/unreadable_text.hpp"
#include "text/utf8.hpp"
#include "translate/byte_key.hpp"
#include "translate/byte_word_index.hpp"
#include "translate/char_index.hpp"
#include "translate/lexical_rules.hpp"
#include "translate/run_table.hpp"
#include "translate/scan_output.hpp"
#include "translate/scan_state.hpp"
#include "translate/simd/bitmap_window.hpp"
#include "translate/simd/block_bitmap.hpp"
#include "translate/simd/byte_set.hpp"
#include "translate/simd/byte_set_pair.hpp"
#include "translate/simd/utf8_to_code_page.hpp"
#include "translate/simd/vector_level.hpp"
#include "translate/source_context.hpp"
#include "translate/spelling_table.hpp"
#include "translate/word_cache.hpp"

namespace xlatsrc {

namespace {

// The most bytes of one character, held over when a block ends inside it.
constexpr std::size_t max_character_bytes = 4;
// The bytes that can be read past the end of a block: a short run of text
// is copied as one fixed-size block, source text is copied up to 64 bytes
// ahead, and the kernels that fill a block's bitmap read 31 bytes past its end.
constexpr std::size_t scan_padding = 64;
static_assert(scan_padding >= scan_output::padded_size);
// The input bytes kept before each block, which tell what a quote or a
// number sign at its start follows (source_context.hpp): the context's reach,
// the unit before it, and the quote itself.
// In a double-byte encoding, where a byte from 0x40 on can be a trail byte,
// what a quote follows is decoded from the first byte in the history that
// is less (a character of its own): three times the reach leaves room for
// it, in any source text with a blank or line end in every 512 bytes.
constexpr std::size_t scan_history = 3 * context_reach + 8;

// A read that fails; bytes that are no text fail as unreadable_text.
[[noreturn]] void fail_to_read() { throw std::runtime_error("Cannot read from input file"); }

// One character decoded where the tables alone do not tell what it is.
struct character {
    std::size_t bytes;
    std::size_t count;  // units: 1, or 2 for a surrogate pair
    char16_t units[2];
};

// The state machine of scan_state over the input's bytes, which scan_source
// (at the end of this file) hands it a block at a time; one engine for each
// kind of text, chosen by the state in scan():
//   source text   code_engine, with the kernels copy_plain_code (the first
//                 block) and copy_cached_code (from the second on);
//   words         spell_inline spells them; word_engine takes a word that
//                 code_engine hands over (one going on past a chunk, or with
//                 a character the tables do not hold);
//   comments and literals, and runs of source text that need converting:
//                 text_engine, with the run kernel skip_copied, and
//                 single_step for the states of one character.
// A byte that is a character by itself, and in UTF-8 a two-byte character,
// is looked up in run_table and spelling_table; any other character is
// decoded where it stands. A run of text is written as one span, copied as
// it stands when every character of it encodes back to its own bytes. A word
// is spelled through its character rules as it is read, and the spelling
// replaced by the value of its word rule when it has one. From the second
// block on, words are cached with their outputs (word_cache) and source text
// is measured from the block's bitmap (block_bitmap).
//
// Every engine and kernel gives the output of the plain translation that the
// tests hold it to, plain_translation.hpp, which walks the
// same transition table one unit at a time.
class scanner {
public:
    scanner(const encoding& input, byte_sink& sink, const rule_index& rules,
            const char_classes& classes, const narrow_encoder& encoder, vector_level level)
        : input_(&input),
          runs_(input, classes, encoder),
          to_code_page_(runs_, input.kind == encoding_kind::utf8, level),
          spellings_(input, rules, classes, encoder),
          word_rules_by_bytes_(rules, input),
          out_(sink, encoder),
          rules_(&rules),
          classes_(&classes),
          encoder_(&encoder),
          utf8_(input.kind == encoding_kind::utf8),
          utf8_pair_kind_(encoder.target().kind == encoding_kind::utf8 ? run_table::copied
                                                                       : run_table::converted),
          copies_whole_text_(&encoder.target() == &input ||
                             (utf8_ && utf8_pair_kind_ == run_table::converted && to_code_page_.usable())),
          copied_sets_(copied_sets(runs_, level)),
          level_(level),
          word_(256),
          spelling_(1024) {}

    // The tables and engines point into the scanner's own members.
    scanner(const scanner&) = delete;
    scanner& operator=(const scanner&) = delete;

    // Scans [p, end), where the byte at `end` can be read and is zero, and
    // the input before `p` from `history` on; returns where a character cut
    // short by `end` begins (or a quote whose next character decides what
    // it is), to be scanned again with the bytes after it, or `end`.
    const unsigned char* scan(const unsigned char* history, const unsigned char* p, const unsigned char* const end) {
        const unsigned char* const rest = scan_block(history, p, end);
        keep_numbers(rest - (p - history));
        return rest;
    }

    bool write_failed() const { return out_.failed(); }

    // No input follows the block that scan() is given next: a quote at its
    // end is followed by the supplied space.
    void at_last_block() { last_block_ = true; }

    // From now on, words are cached with their outputs, and source text is
    // taken by the cached kernel.
    void use_word_cache() {
        if (cache_) return;
        cache_.emplace();
        word_byte_set_.emplace(word_byte_set(spellings_, level_));
        code_sets_.emplace(copied_sets_[static_cast<std::size_t>(scan_state::in_code)], *word_byte_set_);
        bitmap_.emplace(max_character_bytes + scan_read_size);
    }

    // The end of the input: the supplied space, which ends a word and is
    // written in every state, then everything held.
    void finish() {
        if (state_ == scan_state::in_word) end_word(u' ');
        out_.put(u' ');
        out_.finish();
    }

private:
    // The steps of scan() over the block, through the engines.
    const unsigned char* scan_block(const unsigned char* history, const unsigned char* p,
                                    const unsigned char* const end) {
        history_ = history;
        if (code_sets_) fill_bitmap(p, end);
        while (p != end) {
            // Most steps are in source text, then in words: tested first,
            // so that the common steps take no jump through a table.
            if (state_ == scan_state::in_code)
                p = utf8_ ? code_engine<true>(p, end) : code_engine<false>(p, end);
            else if (state_ == scan_state::in_word)
                p = word_engine(p, end);
            else if (is_text_state(state_))
                p = text_engine(p, end);
            else
                p = single_step(p, end);
            if (cut_short_) {
                cut_short_ = false;
                return p;
            }
        }
        return end;
    }

    // Source text: the engine, and its kernels for plain runs and for the cached path.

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
    const unsigned char* code_engine(const unsigned char* p, const unsigned char* const end) {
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
    static void copy_plain_code(const byte_set& plain, const unsigned char*& p, const unsigned char* const chunk_end,
                                char*& out) {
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

    // The kernel of source text once words are cached: from `p` on, plain
    // bytes, cached words, whose outputs are copied whole, new words that
    // spell_new_word takes, and comments and literals that end_of_whole_text
    // takes. Stops at `chunk_end`, or at the first character that is neither
    // plain nor the start of something taken so; returns the size of the run
    // of word bytes there when that run can be a key, else 0. A run can be a
    // key when it is at most byte_key::max_bytes long and the byte after it,
    // which ends the word, lies before `chunk_end`.
    //
    // The block's bitmap (fill_bitmap) tells which bytes are plain and which
    // can be part of a word. From the bits of a window of it, every word in
    // the window is found at once (bitmap_window), so that finding the next
    // word does not wait on the one before.
    std::size_t copy_cached_code(const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at) {
#ifdef XLATSRC_X86_64_VECTORS
        if (level_ == vector_level::avx2)
            return copy_cached_code_avx2(p_at, chunk_end, out_at);
#endif
        return cached_code_kernel(p_at, chunk_end, out_at, cache_kernels_sse2{&*cache_});
    }

    // The cache's finds, and copies of 32 bytes, at each level: for the loop
    // built for its vector instructions with them inlined (flatten). The
    // AVX2 loop may use BMI1 and BMI2 too, which the avx2 level includes.
    struct cache_kernels_sse2 {
        const word_cache* cache;
        word_cache::hit find(const unsigned char* p, std::size_t size) const { return cache->find(p, size); }
        static void copy32(char* to, const void* from) { std::memcpy(to, from, 32); }
    };
#ifdef XLATSRC_X86_64_VECTORS
    struct cache_kernels_avx2 {
        const word_cache* cache;
        __attribute__((target("avx2"))) word_cache::hit find(const unsigned char* p, std::size_t size) const {
            return cache->find_avx2(p, size);
        }
        // One move each way, where a copy by memcpy takes two of 16 bytes.
        __attribute__((target("avx2"))) static void copy32(char* to, const void* from) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(static_cast<const __m256i*>(from)));
        }
    };
    __attribute__((target("avx2,bmi,bmi2"), flatten)) std::size_t copy_cached_code_avx2(
        const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at) {
        return cached_code_kernel(p_at, chunk_end, out_at, cache_kernels_avx2{&*cache_});
    }
#endif

    template <class Kernels>
    std::size_t cached_code_kernel(const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at,
                                   Kernels kernels) {
        // Kept here, not through the references: a byte written to the output could be them.
        char* out = out_at;
        const unsigned char* p = p_at;
        const auto hand_back = [&](const unsigned char* at, std::size_t key_size) {
            out_at = out;
            p_at = at;
            return key_size;
        };
        for (;;) {
            const std::size_t left = static_cast<std::size_t>(chunk_end - p);
            const bitmap_window window(bitmap_->plain_at(p), bitmap_->word_at(p),
                                       left < block_bitmap::window_bits ? static_cast<unsigned>(left)
                                                                        : block_bitmap::window_bits);
            std::uint64_t starts = window.starts;
            std::uint64_t ends = window.ends;
            std::size_t done = 0;  // the bytes of the window taken so far
            for (;;) {
                if (starts == 0) {
                    // Plain text up to the stop, which is the window's limit or a character to hand back.
                    out = copy_plain<Kernels>(out, p + done, window.stop - done);
                    p += window.stop;
                    if (window.stop == window.limit) {
                        if (p == chunk_end) return hand_back(p, 0);
                        break;
                    }
                    // A comment or literal taken whole, and the source text after it.
                    bool has_pairs = false;
                    const unsigned char* const text_end =
                        copies_whole_text_ ? end_of_whole_text(p, chunk_end, has_pairs) : nullptr;
                    if (text_end == nullptr) return hand_back(p, 0);
                    if (has_pairs && utf8_pair_kind_ == run_table::converted) {
                        char* const converted = convert_whole_text(p, text_end, out);
                        if (converted == nullptr) return hand_back(p, 0);
                        out = converted;
                    } else {
                        out = copy_plain<Kernels>(out, p, static_cast<std::size_t>(text_end - p));
                    }
                    p = text_end;
                    break;
                }
                const std::size_t start = static_cast<unsigned>(std::countr_zero<std::uint64_t>(starts));
                const std::size_t end = static_cast<unsigned>(std::countr_zero<std::uint64_t>(ends));
                out = copy_plain<Kernels>(out, p + done, start - done);
                if (end >= window.limit) {
                    // The word goes on past the window: the next window
                    // begins with it, unless it goes on past the chunk or is
                    // longer than a key, where it cannot be cached.
                    p += start;
                    if (window.limit == left || window.limit - start > byte_key::max_bytes) return hand_back(p, 0);
                    break;
                }
                const std::size_t size = end - start;
                if (size > byte_key::max_bytes) return hand_back(p + start, 0);
                if (const word_cache::hit found = kernels.find(p + start, size); found.output != nullptr) {
                    static_assert(word_cache::output_copy_size == 32);
                    Kernels::copy32(out, found.output);
                    out += found.size;
                } else {
                    char* const spelled = spell_new_word(p + start, size, out);
                    if (spelled == nullptr) return hand_back(p + start, size);
                    out = spelled;
                }
                done = end;
                starts &= starts - 1;
                ends &= ends - 1;
            }
        }
    }

    // Copies `size` bytes from `p` to `out`, 32 at a time (plain text, less
    // than a window, takes one or two); returns the end of the copy.
    template <class Kernels>
    static char* copy_plain(char* out, const unsigned char* p, std::size_t size) {
        Kernels::copy32(out, p);  // the rest is overwritten next
        for (std::size_t copied = 32; copied < size; copied += 32) Kernels::copy32(out + copied, p + copied);
        return out + size;
    }

    // Fills the bitmap of the block [p, end] that scan() is given, once words
    // are cached, for copy_cached_code.
    void fill_bitmap(const unsigned char* p, const unsigned char* end) {
        switch (level_) {
#ifdef XLATSRC_X86_64_VECTORS
        case vector_level::avx2:
            return fill_bitmap_avx2(p, end);
        case vector_level::ssse3:
            return fill_bitmap_ssse3(p, end);
#endif
        default:
            return bitmap_->fill(p, end, bitmap_kernel_bytes{&*code_sets_});
        }
    }

    // The kernels of each level, the bitmap's loop built for the kernel's
    // vector instructions with the kernel inlined (flatten).
    struct bitmap_kernel_bytes {
        const byte_set_pair* sets;
        byte_set_pair::masks operator()(const unsigned char* p) const { return sets->masks_by_bytes(p); }
    };
#ifdef XLATSRC_X86_64_VECTORS
    struct bitmap_kernel_ssse3 {
        const byte_set_pair* sets;
        __attribute__((target("ssse3"))) byte_set_pair::masks operator()(const unsigned char* p) const {
            return sets->masks_by_ssse3(p);
        }
    };
    struct bitmap_kernel_avx2 {
        const byte_set_pair* sets;
        __attribute__((target("avx2"))) byte_set_pair::masks operator()(const unsigned char* p) const {
            return sets->masks_by_avx2(p);
        }
    };
    __attribute__((target("ssse3"), flatten)) void fill_bitmap_ssse3(const unsigned char* p, const unsigned char* end) {
        bitmap_->fill(p, end, bitmap_kernel_ssse3{&*code_sets_});
    }
    __attribute__((target("avx2"), flatten)) void fill_bitmap_avx2(const unsigned char* p, const unsigned char* end) {
        bitmap_->fill(p, end, bitmap_kernel_avx2{&*code_sets_});
    }
#endif

    // A word that cached_code_kernel finds not cached, the `size` bytes at
    // `word` (at most byte_key::max_bytes, ended by a byte that is no part of
    // a word): spelled into `out` through the tables, or replaced by its word
    // rule's value, and cached. Returns the end of its output; null, with
    // nothing cached, where the word is left to code_engine: a character
    // that is not spelled inline, or a value longer than the spelling. Not
    // inlined into the kernel, which stays small.
    __attribute__((noinline)) char* spell_new_word(const unsigned char* word, std::size_t size, char* out) {
        return utf8_ ? spell_new_word<true>(word, size, out) : spell_new_word<false>(word, size, out);
    }

    template <bool utf8_input>
    char* spell_new_word(const unsigned char* const word, std::size_t size, char* const out) {
        const unsigned char* const end = word + size;
        const unsigned char* p = word;
        std::size_t bytes = 0;
        const char_spelling* const first = &spellings_.table()[char_index::of<utf8_input>(p, bytes)];
        constexpr unsigned inline_word = char_spelling::begins_word | char_spelling::spelled_inline;
        if ((first->flags & inline_word) != inline_word) return nullptr;
        char* spelled = out;
        if (spell_inline<utf8_input>(first, bytes, p, end, spelled) != nullptr) return nullptr;
        if (const spelled_word_value found = find_spelled_word(word, end); found.value.data()) {
            spelled = replace_spelling(found, out, spelled);
            if (spelled == nullptr) return nullptr;
        }
        cache_output(word, size, out, spelled);
        return spelled;
    }

    // Words: one function spells them; the word rules and the cache.

    // Spells a word from `p` on into `out`, a character at a time, while each
    // character is spelled inline and begins before `end`: `entry` is the
    // spelling of the first, `bytes` long. Moves `p` and `out` past what is
    // spelled; returns the entry of the character that stopped it, or null
    // at `end`. Each character's spelling is copied as 16 bytes, one vector
    // move: the bytes past its size are overwritten next, or are padding.
    template <bool utf8_input>
    const char_spelling* spell_inline(const char_spelling* entry, std::size_t bytes, const unsigned char*& p,
                                      const unsigned char* const end, char*& out) const {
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

    // The value of the word rule for a word that spell_inline spelled,
    // [p, end) of the input, or a null view; padded to
    // byte_word_index::padded_value_size where it comes from the byte word index.
    struct spelled_word_value {
        std::string_view value;
        bool padded;
    };
    spelled_word_value find_spelled_word(const unsigned char* p, const unsigned char* end) {
        const auto size = static_cast<std::size_t>(end - p);
        if (size <= byte_word_index::max_bytes && word_rules_by_bytes_.usable())
            return {word_rules_by_bytes_.find(p, size), true};
        collect_word(p, end);
        const std::string* value = rules_->find_word({word_.data(), word_size_}, word_hash_);
        return {value ? std::string_view(*value) : std::string_view(), false};
    }

    // Puts a word rule's value in place of the word's spelling [begin, end)
    // in the output's room where the value is short and not longer than the
    // spelling: copied whole, within the room. Returns the end of the value,
    // or null, with nothing written, where it is not so.
    static char* replace_spelling(const spelled_word_value& found, char* begin, const char* end) {
        if (!found.padded || found.value.size() > byte_word_index::padded_value_size ||
            found.value.size() > static_cast<std::size_t>(end - begin))
            return nullptr;
        std::memcpy(begin, found.value.data(), byte_word_index::padded_value_size);
        return begin + found.value.size();
    }

    // Caches the word of `size` bytes at `word` with the output [begin, end),
    // from which word_cache::max_output bytes can be read, where it is short
    // enough.
    void cache_output(const unsigned char* word, std::size_t size, const char* begin, const char* end) {
        const auto output_size = static_cast<std::size_t>(end - begin);
        if (output_size <= word_cache::max_output) cache_->add(word, size, begin, output_size);
    }

    // The same for an output that is not in the output's room.
    void cache_word(const unsigned char* word, std::size_t size, std::string_view output) {
        if (output.size() > word_cache::max_output) return;
        char copy[word_cache::max_output] = {};
        std::memcpy(copy, output.data(), output.size());
        cache_output(word, size, copy, copy + output.size());
    }

    // Takes the units of a word that spell_inline spelled, [p, end) of the
    // input: each a byte that is a character by itself or a two-byte UTF-8
    // character.
    void collect_word(const unsigned char* p, const unsigned char* const end) {
        word_size_ = 0;
        word_hash_ = rule_index::word_hash_seed;
        add_units(p, end);
    }

    // The same for more of the word, whose units so far are collected.
    void add_units(const unsigned char* p, const unsigned char* const end) {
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
    const unsigned char* word_engine(const unsigned char* p, const unsigned char* const end) {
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
    const unsigned char* slow_word_step(const unsigned char* p, const unsigned char* end) {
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

    void begin_word(const char_spelling& first) {
        state_ = scan_state::in_word;
        directive_word_ = false;
        word_size_ = spelling_size_ = 0;
        word_hash_ = rule_index::word_hash_seed;
        add_to_word(first);
    }

    // The entry of the character at `p` (see spelling_table::at).
    const char_spelling& spelling_at(const unsigned char* p, std::size_t& bytes) const {
        return utf8_ ? spellings_.at<true>(p, bytes) : spellings_.at<false>(p, bytes);
    }

    // Room for `count` more units and the spelling of as many spellings held inline.
    void make_word_room(std::size_t count) {
        if (word_.size() - word_size_ < count) word_.resize(std::max(2 * word_.size(), word_size_ + count));
        make_spelling_room((count + 1) * char_spelling::inline_size);
    }

    // Room for `count` more bytes of spelling, and the padding of a short copy.
    void make_spelling_room(std::size_t count) {
        const std::size_t room = count + scan_output::padded_size;
        if (spelling_.size() - spelling_size_ < room)
            spelling_.resize(std::max(2 * spelling_.size(), spelling_size_ + room));
    }

    void add_to_word(const char_spelling& entry) {
        make_word_room(1);
        word_[word_size_++] = entry.unit;
        word_hash_ = rule_index::next_word_hash(word_hash_, entry.unit);
        if (entry.flags & char_spelling::long_value) return add_long_value(entry.unit);
        std::memcpy(spelling_.data() + spelling_size_, entry.bytes, char_spelling::inline_size);
        spelling_size_ += entry.size;
    }

    void add_long_value(char16_t unit) {
        std::string_view value;
        rules_->find_char(unit, value);
        make_spelling_room(value.size() + char_spelling::inline_size);
        std::memcpy(spelling_.data() + spelling_size_, value.data(), value.size());
        spelling_size_ += value.size();
    }

    // Writes the word's word rule value, or else its spelling; `next` is the
    // first unit (or byte) after it. Words that begin with a number sign, and
    // a directive's word, as end_hash_word.
    [[gnu::always_inline]] void end_word(char16_t next) {
        if (word_[0] == u'#' || directive_word_) return end_hash_word(next);
        if (const std::string* value = rules_->find_word({word_.data(), word_size_}, word_hash_))
            out_.put_bytes(*value);
        else
            out_.put_padded(spelling_.data(), spelling_size_);
        state_ = scan_state::in_code;
    }

    // The same for a word that begins with a number sign or is a directive's
    // word, as end_number_sign_word tells.
    __attribute__((noinline)) void end_hash_word(char16_t next) {
        const auto translate = [this](std::u16string_view word, std::string& out) {
            if (const std::string* value = rules_->find_word(word)) {
                out += *value;
                return true;
            }
            out += spelling_of_units(word);
            return false;
        };
        std::string translation;
        state_ = end_number_sign_word({word_.data(), word_size_}, directive_word_, hash_begins_line_, next, translate,
                                      translation);
        out_.put_bytes(translation);
        directive_word_ = false;
    }

    // The units of a word through their character rules, or else in the output encoding.
    std::string spelling_of_units(std::u16string_view units) const {
        std::string spelled;
        std::string_view value;
        for (const char16_t unit : units) {
            if (rules_->find_char(unit, value))
                spelled += value;
            else
                encoder_->append_unit(unit, spelled);
        }
        return spelled;
    }

    // Comments and literals, and the runs of source text that its engine hands over.

    // The engine of comments and literals, and of runs of source text that
    // code_engine hands over: the run of characters from `p` on that go on
    // the text in the current state is written as one span, then the
    // character that ends it is handled. Returns where it stopped.
    const unsigned char* text_engine(const unsigned char* p, const unsigned char* const end) {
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
    [[gnu::always_inline]] const unsigned char* skip_copied(scan_state state, const unsigned char* p,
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
    __attribute__((noinline)) const unsigned char* end_of_whole_text(const unsigned char* p,
                                                                      const unsigned char* chunk_end,
                                                                      bool& has_pairs) const {
        using enum scan_state;
        if (*p == '"' || *p == '\'') {
            // After a word or a number, the quote can open a raw string
            // literal or be a digit separator: after_quote tells.
            if (may_be_in_number(p[-1])) return nullptr;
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
    const unsigned char* end_of_whole_literal(scan_state state, const unsigned char* p,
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
    char* convert_whole_text(const unsigned char* p, const unsigned char* const end, char* out) {
        while (p < end) {
            const unsigned char* const next = to_code_page_.convert(p, end, end, out);
            if (next == p) return nullptr;
            p = next;
        }
        return out;
    }

    void write_text(const unsigned char* begin, const unsigned char* end, unsigned kind_seen) {
        if (kind_seen & run_table::converted) return convert_text(begin, end);
        // The input buffer is padded for this.
        out_.put_padded(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    }

    // Writes a run of text, which holds whole characters only, in the output
    // encoding: a character that the tables hold from its own table entry,
    // any other through its units; UTF-8 that a code page writes a byte a
    // character, 32 bytes at a time where it can (utf8_to_code_page).
    void convert_text(const unsigned char* p, const unsigned char* const end) {
        if (utf8_) return convert_text<true>(p, end);
        convert_text<false>(p, end);
    }

    template <bool utf8_input>
    void convert_text(const unsigned char* p, const unsigned char* const end) {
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
    const unsigned char* end_of_text(const character& c, const char_spelling* entry, const unsigned char* p,
                                     const unsigned char* end) {
        const char16_t unit = c.units[0];
        if (state_ == scan_state::in_code &&
            (entry ? (entry->flags & char_spelling::begins_word) != 0 : begins_word(unit, *classes_))) {
            // A letter is never half of a pair.
            begin_word(entry ? *entry : make_char_spelling(unit, *rules_, *classes_, *encoder_));
            if (unit == u'#') {
                hash_begins_line_ = begins_line(before(p));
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

    // The input before `p`, as far back as it is kept.
    units_before<unsigned char> before(const unsigned char* p) const {
        return {p, static_cast<std::size_t>(p - history_)};
    }

    // The state after the quote at `p` in source text, with `end` the end of
    // the block; cut_short_ set where the character after it is not read yet.
    scan_state after_quote(const unsigned char* p, const unsigned char* end) {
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
    number_reader number_reader_before(const unsigned char* p) {
        const std::int64_t at = offset_of(p);
        const auto was_separator = [&](std::size_t back) {
            return std::binary_search(separators_.begin(), separators_.end(), at - static_cast<std::int64_t>(back));
        };
        if (input_->kind == encoding_kind::double_byte)
            return number_before(double_byte_units{this, p}, was_separator, numbers_at_history_);
        return number_before(before(p), was_separator, numbers_at_history_);
    }

    // The bytes before `p` in a double-byte input, as number_before reads
    // them: every unit that it takes is one byte, and a byte of 0x80 or more
    // reads as a unit of 0x80 or more, whichever of a character it is. Only
    // a trail byte below 0x80 that may_be_in_number does not take needs the
    // character it ends decoded: it reads as 0x80 then.
    struct double_byte_units {
        scanner* scan;
        const unsigned char* p;
        std::size_t readable() const { return static_cast<std::size_t>(p - scan->history_); }
        unsigned operator[](std::size_t back) const {
            const unsigned byte = scan->before(p)[back];
            if (byte < 0x40 || byte >= 0x80 || may_be_in_number(byte) || back > readable()) return byte;
            return scan->decoded_before(p - back + 1)[1] >= 0x80 ? 0x80 : byte;
        }
    };

    // The input's offset of `p`, which points into the block or its history.
    std::int64_t offset_of(const unsigned char* p) const { return history_offset_ + (p - history_); }

    // The input at `p`, before `end`, is no character.
    [[noreturn]] void fail_at(const unsigned char* p, const unsigned char* end) const {
        throw unreadable_at(*input_, static_cast<std::uint64_t>(offset_of(p)), p, end);
    }

    // The history of the next block begins at `next_history`: the number
    // reader before it is kept, and the separators from it on.
    void keep_numbers(const unsigned char* next_history) {
        if (next_history == history_) return;
        numbers_at_history_ = number_reader_before(next_history);
        history_offset_ = offset_of(next_history);
        separators_.erase(separators_.begin(),
                          std::lower_bound(separators_.begin(), separators_.end(), history_offset_));
    }

    // The units before `p` in a double-byte input, decoded from the last
    // byte before it that is a character by itself and ends every run that
    // source_context.hpp reads (a byte less than 0x40 other than a digit, a
    // period or an apostrophe), or else from the first byte of the history
    // that is a character by itself.
    units_before<char16_t> decoded_before(const unsigned char* p) {
        const unsigned char* q = p;
        while (q > history_ && (q[-1] >= 0x40 || is_ascii_digit(q[-1]) || q[-1] == '.' || q[-1] == '\'')) --q;
        if (q > history_) {
            --q;
        } else {
            while (q < p && *q >= 0x40) ++q;
        }
        context_units_.clear();
        while (q < p) {
            char16_t units[2];
            const decode_step step = decode_character(*input_, q, p, units);
            if (step.kind != decode_step::done) fail_at(q, p);
            context_units_.insert(context_units_.end(), units, units + step.units);
            q += step.bytes;
        }
        return {context_units_.data() + context_units_.size(), context_units_.size()};
    }

    // The states that take one character only (after a slash, an asterisk in
    // a comment, a backslash in a literal). The second unit of a pair goes on
    // the text in the state that follows, so a pair is one step.
    const unsigned char* single_step(const unsigned char* p, const unsigned char* end) {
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

    // Characters and the per-run tables.

    // Per state, the set of bytes that go on its runs and are copied.
    static std::vector<byte_set> copied_sets(const run_table& runs, vector_level level) {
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
    static byte_set word_byte_set(const spelling_table& spellings, vector_level level) {
        std::array<bool, 256> members{};
        for (unsigned byte = 1; byte < 256; ++byte) {
            const char_spelling& entry = spellings.of_byte(static_cast<unsigned char>(byte));
            members[byte] = (entry.flags & char_spelling::goes_on_word) || !(entry.flags & char_spelling::in_table);
        }
        return byte_set(members, level);
    }

    static bool is_text_state(scan_state state) {
        return state == scan_state::in_block_comment || state == scan_state::in_line_comment ||
               state == scan_state::in_string || state == scan_state::in_char;
    }

    // Decodes the character at p, which the tables do not hold; false with
    // cut_short_ set when it goes on past `end`.
    [[nodiscard]] bool decode(const unsigned char* p, const unsigned char* end, character& c) {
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
    character decode_whole(const unsigned char* p, const unsigned char* end) const {
        character c;
        const decode_step step = decode_character(*input_, p, end, c.units);
        if (step.kind != decode_step::done) fail_at(p, end);
        c.bytes = step.bytes;
        c.count = step.units;
        return c;
    }

    // The character at p, from the tables where its byte is a character by
    // itself; as decode where not.
    [[nodiscard]] bool next_character(const unsigned char* p, const unsigned char* end, character& c) {
        const char_spelling& entry = spellings_.of_byte(*p);
        if (!(entry.flags & char_spelling::in_table)) return decode(p, end, c);
        c = {1, 1, {entry.unit, 0}};
        return true;
    }

    void put(const character& c) {
        if (c.count == 1) return out_.put(c.units[0]);  // most are one ASCII unit: encoded inline
        out_.put_run({c.units, c.count});
    }

    static constexpr std::size_t convert_chunk = 1024;  // bytes of a run converted between checks for room
    static constexpr std::size_t word_chunk = 256;  // bytes of a word between checks for room
    // Bytes of source text between checks for room. A word that goes on past
    // a chunk's end leaves the cached kernel, so chunks are not short (see
    // bench/HISTORY.md for what the size gained).
    static constexpr std::size_t code_chunk = 4096;
    // Each byte of source text gives at most an inline entry, copied as
    // sixteen bytes; plain text is copied as 32 or 64 bytes at a time, and a
    // word rule's value that replaces a spelling, and a cached word's output
    // (never longer than its spelling), are copied whole too.
    static constexpr std::size_t code_chunk_room =
        (code_chunk + 1) * char_spelling::inline_size +
        std::max({spelling_table::readable_from_bytes, 2 * byte_key::max_bytes, byte_word_index::padded_value_size,
                  word_cache::output_copy_size});

    const encoding* input_;
    run_table runs_;
    utf8_to_code_page to_code_page_;
    spelling_table spellings_;
    const byte_word_index word_rules_by_bytes_;
    scan_output out_;
    const rule_index* rules_;
    const char_classes* classes_;
    const narrow_encoder* encoder_;
    const bool utf8_;
    const std::uint8_t utf8_pair_kind_;
    // Whether most comments and literals are copied as they stand (the
    // output encoding is the input's) or converted by utf8_to_code_page:
    // cached_code_kernel then takes them whole where it can.
    const bool copies_whole_text_;
    // Per state, the bytes that go on its runs and are copied.
    const std::vector<byte_set> copied_sets_;
    const vector_level level_;
    std::optional<word_cache> cache_;  // none until use_word_cache
    // Once words are cached: the bytes that can be part of a word (a word is
    // cached under the run of them where it begins, when that run is the
    // whole word), looked up together with those that are plain source text,
    // and the block's bitmap of both.
    std::optional<byte_set> word_byte_set_;
    std::optional<byte_set_pair> code_sets_;
    std::optional<block_bitmap> bitmap_;
    scan_state state_ = scan_state::in_code;
    bool cut_short_ = false;
    bool last_block_ = false;
    const unsigned char* history_ = nullptr;  // the input kept before the block
    bool hash_begins_line_ = false;  // the last number sign in source text began its line
    bool directive_word_ = false;    // the word follows a number sign that begins a line, and blanks
    raw_string_end raw_;
    // The input's offset of history_, the number reader before it, and the
    // offsets of the digit separators from it on, in order.
    std::int64_t history_offset_ = -static_cast<std::int64_t>(scan_history);
    number_reader numbers_at_history_;
    std::vector<std::int64_t> separators_;
    std::vector<char16_t> context_units_;  // for decoded_before
    // The word being collected: its units, their hash, and its spelling
    // through the character rules.
    std::vector<char16_t> word_;
    std::size_t word_size_ = 0;
    std::uint32_t word_hash_ = 0;
    std::vector<char> spelling_;
    std::size_t spelling_size_ = 0;
};

}  // namespace

void scan_source(byte_source& input, const encoding& input_encoding, byte_sink& output,
                 const rule_index& rules, const char_classes& classes,
                 const narrow_encoder& encoder, vector_level level) {
    scanner scan(input_encoding, output, rules, classes, encoder, level);
    // Each read goes behind the bytes of a character that the previous block
    // cut short; the zero byte after it and the padding follow. Left as the
    // system gives it, so that a small input touches only the pages it is read
    // into; the padding after each block is cleared.
    // The bytes of the input before them, as far back as scan_history, go
    // before them, with line feeds before the start of the input.
    const auto buffer_memory = std::make_unique_for_overwrite<unsigned char[]>(
        scan_history + max_character_bytes + scan_read_size + scan_padding);
    unsigned char* const history = buffer_memory.get();
    std::memset(history, context_before_input, scan_history);
    unsigned char* const buffer = history + scan_history;
    std::size_t held = 0;
    std::size_t blocks_read = 0;
    std::uint64_t bytes_read = 0;
    const auto scan_block = [&](std::size_t count) {
        unsigned char* const end = buffer + held + count;
        // The zero byte ends every run of text, and is no continuation byte.
        std::memset(end, 0, scan_padding);
        const unsigned char* const rest = scan.scan(history, buffer, end);
        held = static_cast<std::size_t>(end - rest);
        std::memmove(history, rest - scan_history, scan_history + held);
        if (scan.write_failed()) throw std::runtime_error("Cannot write to output file");
    };
    for (;;) {
        const auto count = input.read({buffer + held, scan_read_size});
        if (!count) fail_to_read();
        if (*count == 0) break;
        bytes_read += *count;
        // Words are cached from the second block on: an input of one block,
        // the common small file, would touch more pages of the cache than
        // it saves.
        if (blocks_read++ != 0) scan.use_word_cache();
        scan_block(*count);
    }
    if (held != 0) {
        // A quote held for the character after it, which is the supplied
        // space; or the input ends inside a character.
        scan.at_last_block();
        scan_block(0);
        if (held != 0) throw unreadable_at(input_encoding, bytes_read - held, buffer, buffer + held, true);
    }
    scan.finish();
}

}  // namespace xlatsrc
