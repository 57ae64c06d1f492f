#include "translate/scanner.hpp"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "text/uninitialized_array.hpp"
#include "translate/scanner_core.hpp"
#include "translate/scan_cached_code.inl"
#include "translate/scan_characters.inl"
#include "translate/scan_code.inl"
#include "translate/scan_context.inl"
#include "translate/scan_text.inl"
#include "translate/scan_word.inl"
#include "translate/word_output.inl"

namespace xlatsrc {

namespace {

// The state machine of scan_state over the input's bytes, which scan_source
// (at the end of this file) hands it a block at a time. Its state is one
// class, scanner (scanner_core.hpp); one engine for each kind of text,
// chosen by the state in scan_block() here, each in a file of its own:
//   source text   code_engine, with the kernels copy_plain_code (the first
//                 block; scan_code.inl) and copy_cached_code (from the
//                 second on; scan_cached_code.inl);
//   words         spell_inline spells them; word_engine takes a word that
//                 code_engine hands over (one going on past a chunk, or with
//                 a character the tables do not hold; scan_word.inl); a
//                 word's value or spelling is written by word_output.inl;
//   comments and literals, and runs of source text that need converting:
//                 text_engine, with the run kernel skip_copied (scan_text.inl),
//                 and single_step for the states of one character
//                 (scan_characters.inl);
//   what a quote or a number sign follows: scan_context.inl.
// A byte that is a character by itself, and in UTF-8 a two-byte character,
// is looked up in run_table and spelling_table; any other character is
// decoded where it stands. A run of text is written as one span, copied as
// it stands when every character of it encodes back to its own bytes. A word
// is spelled through its character rules as it is read, and the spelling
// replaced by the value of its word rule when it has one. From the second
// block on, words are cached with their outputs (word_cache) and source text
// is measured from the block's bitmap (block_bitmap). The engines are
// included here, one translation unit, so that the per-word helpers are
// inlined into them without link-time optimisation.
//
// Every engine and kernel gives the output of the plain translation that the
// tests hold it to, plain_translation.hpp, which walks the
// same transition table one unit at a time.

// The steps of scan() over the block, through the engines.
inline const unsigned char* scanner::scan_block(const unsigned char* history, const unsigned char* p,
                                                const unsigned char* const end) {
    history_ = history;
    decoded_to_ = nullptr;  // the block's bytes are new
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
    const auto buffer_memory = uninitialized_array<unsigned char>(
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
