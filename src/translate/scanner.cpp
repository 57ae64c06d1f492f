#include "translate/scanner.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "text/decoder.hpp"
#include "translate/byte_classes.hpp"
#include "translate/scan_output.hpp"
#include "translate/scan_state.hpp"
#include "translate/translate_word.hpp"

namespace xlatsrc {

namespace {

// The most bytes of one character, held over when a block ends inside it.
constexpr std::size_t max_character_bytes = 4;

[[noreturn]] void fail_to_read() { throw std::runtime_error("Cannot read from input file"); }

// Whether the two bytes at `p` are one two-byte UTF-8 character, the form
// of most non-ASCII letters.
bool is_utf8_pair(const unsigned char* p) {
    return static_cast<unsigned>(p[0] - 0xC2) < 0x1Eu && (p[1] & 0xC0u) == 0x80u;
}

char16_t utf8_pair_unit(const unsigned char* p) {
    return static_cast<char16_t>((p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu));
}

// One character decoded where the tables alone do not tell what it is.
struct character {
    std::size_t bytes;
    std::size_t count;  // units: 1, or 2 for a surrogate pair
    char16_t units[2];
};

// The scanner works on the input's bytes. A byte that is a character by
// itself is looked up in byte_classes; a longer character is decoded where it
// stands. Runs of text are written as one block, copied as they stand when
// every character of the run encodes back to its own bytes; only words are
// collected as units.
class scanner {
public:
    scanner(const encoding& input, byte_sink& sink, const rule_index& rules,
            const char_classes& classes, const narrow_encoder& encoder)
        : input_(&input),
          bytes_(make_byte_classes(input, classes, encoder)),
          out_(sink, encoder),
          rules_(&rules),
          classes_(&classes),
          encoder_(&encoder),
          utf8_(input.kind == encoding_kind::utf8),
          utf8_pair_kind_(encoder.target().kind == encoding_kind::utf8 ? byte_classes::copied
                                                                       : byte_classes::converted),
          run_decoder_(input),
          word_(256) {}

    // Scans [p, end); returns where a character cut short by `end` begins,
    // to be scanned again with the bytes after it, or `end`.
    const unsigned char* scan(const unsigned char* p, const unsigned char* const end) {
        while (p != end) {
            switch (state_) {
            case scan_state::in_code:
            case scan_state::in_block_comment:
            case scan_state::in_line_comment:
            case scan_state::in_string:
            case scan_state::in_char:
                p = text_run(p, end);
                break;
            case scan_state::in_word:
                p = word_run(p, end);
                break;
            default:
                p = single_step(p, end);
                break;
            }
            if (cut_short_) {
                cut_short_ = false;
                return p;
            }
        }
        return end;
    }

    bool write_failed() const { return out_.failed(); }

    // The end of the input: the supplied space, which ends a word and is
    // written in every state, then everything held.
    void finish() {
        if (state_ == scan_state::in_word) end_word();
        out_.put(u' ');
        out_.finish();
    }

private:
    // Decodes the character at p, which the tables do not settle; false with
    // cut_short_ set when it goes on past `end`.
    bool decode(const unsigned char* p, const unsigned char* end, character& c) {
        const decode_step step = decode_character(*input_, p, end, c.units);
        if (step.kind == decode_step::invalid) fail_to_read();
        if (step.kind == decode_step::unfinished) {
            cut_short_ = true;
            return false;
        }
        c.bytes = step.bytes;
        c.count = step.units;
        return true;
    }

    // The character at p, settled by the tables where its byte is a
    // character by itself.
    bool next_character(const unsigned char* p, const unsigned char* end, character& c) {
        const char16_t unit = bytes_.unit[*p];
        if (unit == no_unit) return decode(p, end, c);
        c = {1, 1, {unit, 0}};
        return true;
    }

    // Whether the character is written as its own bytes.
    bool encodes_to_itself(const unsigned char* p, const character& c) const {
        char bytes[2 * narrow_encoder::max_bytes_per_unit];
        const char* end = encoder_->encode_run({c.units, c.count}, bytes);
        return static_cast<std::size_t>(end - bytes) == c.bytes && std::memcmp(bytes, p, c.bytes) == 0;
    }

    void put(const character& c) { out_.put_run({c.units, c.count}); }

    // Source text, a comment or a literal: the run of characters that go on
    // the text is written at once, then the character that ends it is handled.
    const unsigned char* text_run(const unsigned char* p, const unsigned char* const end) {
        const std::uint8_t* const kinds = bytes_.run[static_cast<std::size_t>(state_)].data();
        const unsigned char* const run = p;
        unsigned kind_seen = 0;  // the kinds of the run's characters, or-ed
        for (;;) {
            while (p != end && kinds[*p] != byte_classes::stops) kind_seen |= kinds[*p++];
            if (p == end) break;
            if (utf8_ && end - p >= 2 && is_utf8_pair(p)) {
                const char16_t unit = utf8_pair_unit(p);
                if (continues_text(state_, unit, *classes_)) {
                    kind_seen |= utf8_pair_kind_;
                    p += 2;
                    continue;
                }
            }
            character c;
            if (!next_character(p, end, c)) break;
            if (continues_text(state_, c.units[0], *classes_)) {
                kind_seen |= encodes_to_itself(p, c) ? byte_classes::copied : byte_classes::converted;
                p += c.bytes;
                continue;
            }
            write_text(run, p, kind_seen);
            return end_of_text(c, p);
        }
        write_text(run, p, kind_seen);
        return p;
    }

    void write_text(const unsigned char* begin, const unsigned char* end, unsigned kind_seen) {
        if (begin == end) return;
        if ((kind_seen & byte_classes::converted) == 0) {
            out_.put_bytes({reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)});
            return;
        }
        // The run holds whole characters only, so the decoder never holds
        // bytes over from one run to the next.
        while (begin != end) {
            const std::size_t count = std::min(static_cast<std::size_t>(end - begin), convert_chunk);
            const auto decoded = run_decoder_.decode({begin, count}, converted_units_);
            out_.put_run({converted_units_, decoded.units});
            begin += count;
        }
    }

    // The character that ends a run of text: it begins a word or changes the state.
    const unsigned char* end_of_text(const character& c, const unsigned char* p) {
        const char16_t unit = c.units[0];
        switch (state_) {
        case scan_state::in_code:
            if (unit == u'#' || classes_->is_letter(unit)) {
                word_size_ = 0;
                add_to_word(unit);  // a letter is never half of a pair
                state_ = scan_state::in_word;
                return p + c.bytes;
            }
            state_ = unit == u'"'    ? scan_state::in_string
                     : unit == u'\'' ? scan_state::in_char
                                     : scan_state::after_slash;
            break;
        case scan_state::in_block_comment:
            state_ = scan_state::block_comment_star;
            break;
        case scan_state::in_line_comment:
            state_ = scan_state::in_code;
            break;
        case scan_state::in_string:
            state_ = unit == u'"' ? scan_state::in_code : scan_state::string_escape;
            break;
        case scan_state::in_char:
            state_ = unit == u'\'' ? scan_state::in_code : scan_state::char_escape;
            break;
        default:
            break;
        }
        put(c);
        return p + c.bytes;
    }

    // The states that look at one character only. The second unit of a pair
    // goes on the text in the state that follows, so a pair is one step.
    const unsigned char* single_step(const unsigned char* p, const unsigned char* end) {
        character c;
        if (!next_character(p, end, c)) return p;
        const char16_t unit = c.units[0];
        switch (state_) {
        case scan_state::after_slash:
            if (unit != u'*' && unit != u'/') {
                state_ = scan_state::in_code;  // handled again as source text
                return p;
            }
            state_ = unit == u'*' ? scan_state::in_block_comment : scan_state::in_line_comment;
            break;
        case scan_state::block_comment_star:
            state_ = unit == u'/'   ? scan_state::in_code
                     : unit == u'*' ? scan_state::block_comment_star
                                    : scan_state::in_block_comment;
            break;
        case scan_state::string_escape:
            state_ = scan_state::in_string;
            break;
        default:
            state_ = scan_state::in_char;
            break;
        }
        put(c);
        return p + c.bytes;
    }

    // Collects the word's letters and digits; the character after the word
    // is handled again as source text.
    const unsigned char* word_run(const unsigned char* p, const unsigned char* const end) {
        for (;;) {
            while (p != end) {
                const char16_t unit = bytes_.word_unit[*p];
                if (unit == 0) break;
                add_to_word(unit);
                ++p;
            }
            if (p == end) return p;  // the word may go on in the next block
            if (utf8_ && end - p >= 2 && is_utf8_pair(p)) {
                const char16_t unit = utf8_pair_unit(p);
                if (!classes_->is_letter_or_digit(unit)) break;
                add_to_word(unit);
                p += 2;
                continue;
            }
            if (bytes_.unit[*p] != no_unit) break;  // a character by itself, and no letter or digit
            character c;
            if (!decode(p, end, c)) return p;
            if (c.count != 1 || !classes_->is_letter_or_digit(c.units[0])) break;
            add_to_word(c.units[0]);
            p += c.bytes;
        }
        end_word();
        return p;
    }

    void add_to_word(char16_t unit) {
        if (word_size_ == word_.size()) word_.resize(2 * word_.size());
        word_[word_size_++] = unit;
    }

    void end_word() {
        translate_word({word_.data(), word_size_}, *rules_, *encoder_, out_);
        state_ = scan_state::in_code;
    }

    static constexpr std::size_t convert_chunk = 4096;

    const encoding* input_;
    const byte_classes bytes_;
    scan_output out_;
    const rule_index* rules_;
    const char_classes* classes_;
    const narrow_encoder* encoder_;
    const bool utf8_;
    const std::uint8_t utf8_pair_kind_;
    input_decoder run_decoder_;
    char16_t converted_units_[convert_chunk + input_decoder::extra_units];
    scan_state state_ = scan_state::in_code;
    bool cut_short_ = false;  // the last step stopped at a character that goes on past the block
    std::vector<char16_t> word_;
    std::size_t word_size_ = 0;
};

}  // namespace

void scan_source(byte_source& input, const encoding& input_encoding, byte_sink& output,
                 const rule_index& rules, const char_classes& classes,
                 const narrow_encoder& encoder) {
    scanner scan(input_encoding, output, rules, classes, encoder);
    // Each read goes behind the bytes of a character that the previous block cut short.
    std::vector<unsigned char> buffer(max_character_bytes + scan_read_size);
    std::size_t held = 0;
    for (;;) {
        const auto count = input.read({buffer.data() + held, scan_read_size});
        if (!count) fail_to_read();
        if (*count == 0) break;
        const unsigned char* const end = buffer.data() + held + *count;
        const unsigned char* const rest = scan.scan(buffer.data(), end);
        held = static_cast<std::size_t>(end - rest);
        std::memmove(buffer.data(), rest, held);
        if (scan.write_failed()) throw std::runtime_error("Cannot write to output file");
    }
    if (held != 0) fail_to_read();  // the input ends inside a character
    scan.finish();
}

}  // namespace xlatsrc
