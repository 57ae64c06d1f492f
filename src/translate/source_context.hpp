// What the text before a unit says about it, as a compiler reads the
// source: the units before a quote or a number sign, and whether a double
// quote opens a raw string literal. Both scanners, the plain one over units
// and the fast one over the input's bytes, ask the same functions: what they
// look at is ASCII, which every input encoding writes as its own byte, and
// no byte of a longer character is a blank, a line end, a digit, a period,
// a plus or minus sign or an apostrophe (a letter or underscore can be a
// trail byte, but its lead byte, 0x80 or more, then stands before it as a
// unit of 0x80 or more does).
#pragma once

#include <cstddef>

namespace xlatsrc {

// The units before a block that a scanner reading its input in blocks
// keeps at the least: what lies further back it carries over as state (the
// number reader, whether a line holds only blanks so far).
inline constexpr std::size_t context_reach = 256;

// Units before the start of the input read as a line feed.
inline constexpr unsigned context_before_input = u'\n';

constexpr bool is_ascii_digit(unsigned unit) { return unit >= u'0' && unit <= u'9'; }

constexpr bool is_ascii_word_unit(unsigned unit) {
    return is_ascii_digit(unit) || (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           unit == u'_';
}

// The units of `text` before `at`, the first of them at `text[-1]`; `readable`
// of them can be read.
template <class Unit>
class units_before {
public:
    units_before(const Unit* at, std::size_t readable) : at_(at), readable_(readable) {}
    unsigned operator[](std::size_t back) const {
        return back <= readable_ ? static_cast<unsigned>(at_[-static_cast<std::ptrdiff_t>(back)])
                                 : context_before_input;
    }
    // How many units before `at` can be read.
    std::size_t readable() const { return readable_; }

private:
    const Unit* at_;
    std::size_t readable_;
};

// Whether a double quote after `before` opens a raw string literal: the word
// before it is R, u8R, uR, UR or LR.
template <class Unit>
bool opens_raw_string(const units_before<Unit>& before) {
    if (before[1] != u'R') return false;
    const auto ends_word = [&](std::size_t back) { return before[back] < 0x80 && !is_ascii_word_unit(before[back]); };
    if (before[2] == u'8' && before[3] == u'u' && ends_word(4)) return true;
    if ((before[2] == u'u' || before[2] == u'U' || before[2] == u'L') && ends_word(3)) return true;
    return ends_word(2);
}

}  // namespace xlatsrc
