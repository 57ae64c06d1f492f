// Source text once words are cached: the kernel that copies cached words and
// plain runs found from the block's bitmap, and the spelling of new words.
#pragma once

#include "translate/scanner_core.hpp"

namespace xlatsrc {
namespace {

// The cache's finds, and copies of 32 bytes, at each level: for the loop
// built for its vector instructions with them inlined (flatten). The
// AVX2 loop may use BMI1 and BMI2 too, which the avx2 level includes.
struct scanner::cache_kernels_sse2 {
    const word_cache* cache;
    word_cache::hit find(const unsigned char* p, std::size_t size) const { return cache->find(p, size); }
    static void copy32(char* to, const void* from) { std::memcpy(to, from, 32); }
};

#ifdef XLATSRC_X86_64_VECTORS
struct scanner::cache_kernels_avx2 {
    const word_cache* cache;
    __attribute__((target("avx2"))) word_cache::hit find(const unsigned char* p, std::size_t size) const {
        return cache->find_avx2(p, size);
    }
    // One move each way, where a copy by memcpy takes two of 16 bytes.
    __attribute__((target("avx2"))) static void copy32(char* to, const void* from) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(static_cast<const __m256i*>(from)));
    }
};
#endif

// The kernels of each level, the bitmap's loop built for the kernel's
// vector instructions with the kernel inlined (flatten).
struct scanner::bitmap_kernel_bytes {
    const byte_set_pair* sets;
    byte_set_pair::masks operator()(const unsigned char* p) const { return sets->masks_by_bytes(p); }
};

#ifdef XLATSRC_X86_64_VECTORS
struct scanner::bitmap_kernel_ssse3 {
    const byte_set_pair* sets;
    __attribute__((target("ssse3"))) byte_set_pair::masks operator()(const unsigned char* p) const {
        return sets->masks_by_ssse3(p);
    }
};

struct scanner::bitmap_kernel_avx2 {
    const byte_set_pair* sets;
    __attribute__((target("avx2"))) byte_set_pair::masks operator()(const unsigned char* p) const {
        return sets->masks_by_avx2(p);
    }
};
#endif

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
inline std::size_t scanner::copy_cached_code(const unsigned char*& p_at, const unsigned char* const chunk_end,
                                             char*& out_at) {
#ifdef XLATSRC_X86_64_VECTORS
    if (level_ == vector_level::avx2)
        return copy_cached_code_avx2(p_at, chunk_end, out_at);
#endif
    return cached_code_kernel(p_at, chunk_end, out_at, cache_kernels_sse2{&*cache_});
}

#ifdef XLATSRC_X86_64_VECTORS
__attribute__((target("avx2,bmi,bmi2"), flatten)) inline std::size_t scanner::copy_cached_code_avx2(
    const unsigned char*& p_at, const unsigned char* const chunk_end, char*& out_at) {
    return cached_code_kernel(p_at, chunk_end, out_at, cache_kernels_avx2{&*cache_});
}
#endif

template <class Kernels>
inline std::size_t scanner::cached_code_kernel(const unsigned char*& p_at, const unsigned char* const chunk_end,
                                               char*& out_at, Kernels kernels) {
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
inline char* scanner::copy_plain(char* out, const unsigned char* p, std::size_t size) {
    Kernels::copy32(out, p);  // the rest is overwritten next
    for (std::size_t copied = 32; copied < size; copied += 32) Kernels::copy32(out + copied, p + copied);
    return out + size;
}

// Fills the bitmap of the block [p, end] that scan() is given, once words
// are cached, for copy_cached_code.
inline void scanner::fill_bitmap(const unsigned char* p, const unsigned char* end) {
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

#ifdef XLATSRC_X86_64_VECTORS
__attribute__((target("ssse3"), flatten)) inline void scanner::fill_bitmap_ssse3(const unsigned char* p,
                                                                                 const unsigned char* end) {
    bitmap_->fill(p, end, bitmap_kernel_ssse3{&*code_sets_});
}

__attribute__((target("avx2"), flatten)) inline void scanner::fill_bitmap_avx2(const unsigned char* p,
                                                                               const unsigned char* end) {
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
__attribute__((noinline)) char* scanner::spell_new_word(const unsigned char* word, std::size_t size, char* out) {
    return utf8_ ? spell_new_word<true>(word, size, out) : spell_new_word<false>(word, size, out);
}

template <bool utf8_input>
inline char* scanner::spell_new_word(const unsigned char* const word, std::size_t size, char* const out) {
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

}  // namespace
}  // namespace xlatsrc
