#include "translate/scanner.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "translate/scan_output.hpp"
#include "translate/scan_state.hpp"
#include "translate/translate_word.hpp"

namespace xlatsrc {

namespace {

// Index of the first unit in units[from..] that is `a` or `b`, or units.size().
std::size_t find_either(std::u16string_view units, std::size_t from, char16_t a, char16_t b) {
    const auto it = std::find_if(units.begin() + static_cast<std::ptrdiff_t>(from), units.end(),
                                 [=](char16_t u) { return u == a || u == b; });
    return static_cast<std::size_t>(it - units.begin());
}

class scanner {
public:
    scanner(byte_sink& sink, const rule_index& rules, const char_classes& classes,
            const narrow_encoder& encoder)
        : out_(sink, encoder), rules_(&rules), classes_(&classes), encoder_(&encoder) {
        for (char16_t unit = 0; unit < 0x80; ++unit)
            plain_ascii_[unit] = unit != u'"' && unit != u'\'' && unit != u'/' && unit != u'#' &&
                                 !classes.is_letter(unit);
    }

    // Runs the state machine over one block of units.
    void scan(std::u16string_view units) {
        std::size_t i = 0;
        while (i < units.size()) i = step(units, i);
        if (state_ == scan_state::in_word && !word_carried_) {
            word_.assign(units.substr(word_begin_));
            word_carried_ = true;
        }
    }

    void finish() { out_.finish(); }

private:
    // Handles the unit at `i` (and, inside comments, literals and words, the
    // run of plain units after it); returns the index of the next unit to handle.
    std::size_t step(std::u16string_view units, std::size_t i) {
        const char16_t unit = units[i];
        switch (state_) {
        case scan_state::in_code:
            return code_run(units, i);
        case scan_state::after_slash:
            if (unit == u'*') return write(unit, scan_state::in_block_comment), i + 1;
            if (unit == u'/') return write(unit, scan_state::in_line_comment), i + 1;
            state_ = scan_state::in_code;  // handled again as source text
            return i;
        case scan_state::in_block_comment:
            return plain_run(units, i, u'*', scan_state::block_comment_star);
        case scan_state::block_comment_star:
            if (unit == u'/') return write(unit, scan_state::in_code), i + 1;
            if (unit == u'*') return write(unit, scan_state::block_comment_star), i + 1;
            return write(unit, scan_state::in_block_comment), i + 1;
        case scan_state::in_line_comment: {
            const std::size_t end = find_either(units, i, u'\r', u'\n');
            out_.put_run(units.substr(i, end - i));
            if (end < units.size()) write(units[end], scan_state::in_code);
            return std::min(end + 1, units.size());
        }
        case scan_state::in_string:
            return quoted_run(units, i, u'"', scan_state::string_escape);
        case scan_state::string_escape:
            return write(unit, scan_state::in_string), i + 1;
        case scan_state::in_char:
            return quoted_run(units, i, u'\'', scan_state::char_escape);
        case scan_state::char_escape:
            return write(unit, scan_state::in_char), i + 1;
        case scan_state::in_word:
            return word_run(units, i);
        }
        return i + 1;
    }

    // Source text: units that begin nothing are written as one run.
    std::size_t code_run(std::u16string_view units, std::size_t i) {
        std::size_t end = i;
        while (end < units.size() && is_plain_in_code(units[end])) ++end;
        out_.put_run(units.substr(i, end - i));
        if (end == units.size()) return end;
        word_begin_ = end;  // in case the unit begins a word
        code_unit(units[end]);
        return end + 1;
    }

    bool is_plain_in_code(char16_t unit) const {
        return unit < 0x80 ? plain_ascii_[unit] : !classes_->is_letter(unit);
    }

    void code_unit(char16_t unit) {
        switch (unit) {
        case u'"':
            return write(unit, scan_state::in_string);
        case u'\'':
            return write(unit, scan_state::in_char);
        case u'/':
            return write(unit, scan_state::after_slash);
        case u'#':
            return start_word(unit);
        default:
            if (classes_->is_letter(unit)) return start_word(unit);
            return write(unit, scan_state::in_code);
        }
    }

    void start_word(char16_t) {
        word_carried_ = false;
        state_ = scan_state::in_word;
    }

    void write(char16_t unit, scan_state next) {
        out_.put(unit);
        state_ = next;
    }

    // Writes the units up to the next `stop`, then the stop itself, which
    // moves to `after_stop`.
    std::size_t plain_run(std::u16string_view units, std::size_t i, char16_t stop,
                          scan_state after_stop) {
        const std::size_t end = find_either(units, i, stop, stop);
        out_.put_run(units.substr(i, end - i));
        if (end == units.size()) return end;
        write(units[end], after_stop);
        return end + 1;
    }

    // Inside a literal: the closing quote returns to source text, a backslash escapes.
    std::size_t quoted_run(std::u16string_view units, std::size_t i, char16_t quote,
                           scan_state escape) {
        const std::size_t end = find_either(units, i, quote, u'\\');
        out_.put_run(units.substr(i, end - i));
        if (end == units.size()) return end;
        write(units[end], units[end] == quote ? scan_state::in_code : escape);
        return end + 1;
    }

    // A word is translated straight from the block; only a word that goes on
    // into the next block is copied, into word_.
    std::size_t word_run(std::u16string_view units, std::size_t i) {
        std::size_t end = i;
        while (end < units.size() && classes_->is_letter_or_digit(units[end])) ++end;
        if (word_carried_) {
            word_.append(units.substr(i, end - i));
            if (end == units.size()) return end;
            translate_word(word_, *rules_, *encoder_, out_);
        } else {
            if (end == units.size()) return end;  // scan() carries the word over
            translate_word(units.substr(word_begin_, end - word_begin_), *rules_, *encoder_, out_);
        }
        state_ = scan_state::in_code;  // the unit that ended the word is handled again
        return end;
    }

    scan_output out_;
    const rule_index* rules_;
    const char_classes* classes_;
    const narrow_encoder* encoder_;
    scan_state state_ = scan_state::in_code;
    bool plain_ascii_[0x80];  // ASCII units that neither open anything nor begin a word
    std::size_t word_begin_ = 0;  // where the word began in the current block
    bool word_carried_ = false;   // the word began in an earlier block and is in word_
    std::u16string word_;
};

}  // namespace

void scan_source(unit_reader& input, byte_sink& output, const rule_index& rules,
                 const char_classes& classes, const narrow_encoder& encoder) {
    scanner scan(output, rules, classes, encoder);
    std::u16string_view units;
    for (;;) {
        const auto status = input.read(units);
        if (status == unit_reader::status::failure)
            throw std::runtime_error("Cannot read from input file");
        if (status == unit_reader::status::end) break;
        scan.scan(units);
    }
    // The supplied space flushes a word still being collected and ends every output.
    scan.scan(u" ");
    scan.finish();
}

}  // namespace xlatsrc
