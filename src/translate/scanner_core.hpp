// The fast scanner's one shared state: the class whose members the engines
// define, each kind of text in a file of its own (scan_*.inl, word_output.inl),
// all of them included by scanner.cpp alone, so that they are inlined into
// one another as one translation unit's functions are.
#pragma once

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
#include "translate/unmatched_word.hpp"
#include "translate/word_cache.hpp"

namespace xlatsrc {

// Internal to scanner.cpp, which alone includes this header.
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

// The state machine over the input's bytes; see the map in scanner.cpp.
class scanner {
public:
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
        keep_context(rest - (p - history));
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
    // The steps of scan() over the block, through the engines (scanner.cpp).
    const unsigned char* scan_block(const unsigned char* history, const unsigned char* p,
                                    const unsigned char* const end);

    // Source text (scan_code.inl).
    template <bool utf8_input>
    const unsigned char* code_engine(const unsigned char* p, const unsigned char* const end);
    static void copy_plain_code(const byte_set& plain, const unsigned char*& p, const unsigned char* const chunk_end,
                                char*& out);

    // Source text once words are cached (scan_cached_code.inl).
    std::size_t copy_cached_code(const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at);
    struct cache_kernels_sse2;
#ifdef XLATSRC_X86_64_VECTORS
    struct cache_kernels_avx2;
    __attribute__((target("avx2,bmi,bmi2"), flatten)) std::size_t copy_cached_code_avx2(
        const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at);
#endif
    template <class Kernels>
    std::size_t cached_code_kernel(const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at,
                                   Kernels kernels);
    template <class Kernels>
    static char* copy_plain(char* out, const unsigned char* p, std::size_t size);
    void fill_bitmap(const unsigned char* p, const unsigned char* end);
    struct bitmap_kernel_bytes;
#ifdef XLATSRC_X86_64_VECTORS
    struct bitmap_kernel_ssse3;
    struct bitmap_kernel_avx2;
    __attribute__((target("ssse3"), flatten)) void fill_bitmap_ssse3(const unsigned char* p, const unsigned char* end);
    __attribute__((target("avx2"), flatten)) void fill_bitmap_avx2(const unsigned char* p, const unsigned char* end);
#endif
    __attribute__((noinline)) char* spell_new_word(const unsigned char* word, std::size_t size, char* out);
    template <bool utf8_input>
    char* spell_new_word(const unsigned char* const word, std::size_t size, char* const out);

    // Comments and literals, and runs of source text that need converting (scan_text.inl).
    const unsigned char* text_engine(const unsigned char* p, const unsigned char* const end);
    [[gnu::always_inline]] const unsigned char* skip_copied(scan_state state, const unsigned char* p,
                                                            bool& has_pairs) const;
    __attribute__((noinline)) const unsigned char* end_of_whole_text(const unsigned char* p,
                                                                      const unsigned char* chunk_end,
                                                                      bool& has_pairs) const;
    const unsigned char* end_of_whole_literal(scan_state state, const unsigned char* p,
                                              const unsigned char* chunk_end, bool& has_pairs) const;
    char* convert_whole_text(const unsigned char* p, const unsigned char* const end, char* out);
    void write_text(const unsigned char* begin, const unsigned char* end, unsigned kind_seen);
    void convert_text(const unsigned char* p, const unsigned char* const end);
    template <bool utf8_input>
    void convert_text(const unsigned char* p, const unsigned char* const end);
    const unsigned char* end_of_text(const character& c, const char_spelling* entry, const unsigned char* p,
                                     const unsigned char* end);

    // Words (scan_word.inl).
    template <bool utf8_input>
    const char_spelling* spell_inline(const char_spelling* entry, std::size_t bytes, const unsigned char*& p,
                                      const unsigned char* const end, char*& out) const;
    void collect_word(const unsigned char* p, const unsigned char* const end);
    void add_units(const unsigned char* p, const unsigned char* const end);
    const unsigned char* word_engine(const unsigned char* p, const unsigned char* const end);
    const unsigned char* slow_word_step(const unsigned char* p, const unsigned char* end);
    void begin_word(const char_spelling& first);
    const char_spelling& spelling_at(const unsigned char* p, std::size_t& bytes) const;
    void make_word_room(std::size_t count);
    void make_spelling_room(std::size_t count);
    void add_to_word(const char_spelling& entry);
    void add_long_value(char16_t unit);

    // The value of the word rule for a word that spell_inline spelled,
    // [p, end) of the input, or a null view; padded to
    // byte_word_index::padded_value_size where it comes from the byte word index.
    struct spelled_word_value {
        std::string_view value;
        bool padded;
    };

    // The output of a word (word_output.inl).
    spelled_word_value find_spelled_word(const unsigned char* p, const unsigned char* end);
    static char* replace_spelling(const spelled_word_value& found, char* begin, const char* end);
    void cache_output(const unsigned char* word, std::size_t size, const char* begin, const char* end);
    void cache_word(const unsigned char* word, std::size_t size, std::string_view output);
    [[gnu::always_inline]] void end_word(char16_t next);
    __attribute__((noinline)) void end_hash_word(char16_t next);
    std::string spelling_of_units(std::u16string_view units) const;
    __attribute__((noinline)) void end_unmatched_word();

    // What a quote or a number sign follows (scan_context.inl).
    units_before<unsigned char> before(const unsigned char* p) const;
    scan_state after_quote(const unsigned char* p, const unsigned char* end);
    bool unit_at(const unsigned char* p, const unsigned char* end, char16_t& unit);
    char16_t unit_before(const unsigned char* p);
    number_reader number_reader_before(const unsigned char* p);
    struct double_byte_units;
    std::int64_t offset_of(const unsigned char* p) const;
    // The input at `p`, before `end`, is no character.
    [[noreturn]] void fail_at(const unsigned char* p, const unsigned char* end) const {
        throw unreadable_at(*input_, static_cast<std::uint64_t>(offset_of(p)), p, end);
    }
    void keep_context(const unsigned char* next_history);
    units_before<char16_t> decoded_before(const unsigned char* p);

    // Single characters (scan_characters.inl).
    const unsigned char* single_step(const unsigned char* p, const unsigned char* end);
    static std::vector<byte_set> copied_sets(const run_table& runs, vector_level level);
    static byte_set word_byte_set(const spelling_table& spellings, vector_level level);
    static bool is_text_state(scan_state state);
    [[nodiscard]] bool decode(const unsigned char* p, const unsigned char* end, character& c);
    character decode_whole(const unsigned char* p, const unsigned char* end) const;
    [[nodiscard]] bool next_character(const unsigned char* p, const unsigned char* end, character& c);
    void put(const character& c);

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
    // The input's offset of history_, the number reader before it, whether
    // only blanks stand between it and the start of its line, and the
    // offsets of the digit separators from it on, in order.
    std::int64_t history_offset_ = -static_cast<std::int64_t>(scan_history);
    number_reader numbers_at_history_;
    bool line_start_at_history_ = true;
    std::vector<std::int64_t> separators_;
    // For decoded_before: the units decoded from decoded_from_ up to
    // decoded_to_ in this block, which the next quote of the block goes on
    // from rather than decoding the same bytes again.
    std::vector<char16_t> context_units_;
    const unsigned char* decoded_from_ = nullptr;
    const unsigned char* decoded_to_ = nullptr;
    // The word being collected: its units, their hash, and its spelling
    // through the character rules.
    std::vector<char16_t> word_;
    std::size_t word_size_ = 0;
    std::uint32_t word_hash_ = 0;
    bool word_may_change_ = false;  // a unit may change it in its typed form
    std::vector<char> spelling_;
    std::size_t spelling_size_ = 0;
};

}  // namespace

}  // namespace xlatsrc
