// Our code page tables and character classes against Windows' own
// converters, which only the Windows build has at hand: every byte and every
// pair after a lead byte must decode as MultiByteToWideChar decodes it with
// MB_ERR_INVALID_CHARS, every unit encode as WideCharToMultiByte encodes it
// with WC_NO_BEST_FIT_CHARS, and every unit be a letter, or a letter or
// digit, as GetStringTypeW's CT_CTYPE1 says, apart from the differences
// listed below with their reasons.
//
// A unit that a code page lacks counts as "none" on both sides: Windows
// writes the page's default character for it, we a universal character name.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/table_comparison.hpp"
#include "text/char_class.hpp"
#include "text/code_page_tables.hpp"
#include "text/decoder.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {

void PrintTo(const encoding* enc, std::ostream* os) { *os << enc->name; }

namespace {

// What a byte sequence decodes to, what a unit encodes to, or the classes of
// a unit, written so that a mismatch reads well: "U+0411", "U+0041 U+0042",
// "lead", "invalid"; "E9", "82A0", "none"; "letter", "neither".
using outcome = std::string;
using test::byte_string;
using test::decoded_outcome;
using test::hex_bytes;
using test::hex_units;
using test::mismatch_log;
using test::position_name;

std::string unit_name(unsigned unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unit);
    return buffer;
}

// Ours: through the decoder and the encoder that use the tables.
outcome our_decoding(const encoding& enc, unsigned position) {
    return decoded_outcome(enc, byte_string(position));
}

outcome our_encoding(const narrow_encoder& encoder, unsigned unit) {
    const auto u = static_cast<char16_t>(unit);
    if (!encoder.represents(u)) return "none";
    std::string bytes;
    encoder.append_unit(u, bytes);
    return hex_bytes(bytes);
}

const char_classes unicode_classes(locale_info{".65001", &utf8_encoding()});

outcome our_letter(unsigned unit) {
    return unicode_classes.is_letter(static_cast<char16_t>(unit)) ? "letter" : "no letter";
}

outcome our_letter_or_digit(unsigned unit) {
    return unicode_classes.is_letter_or_digit(static_cast<char16_t>(unit)) ? "letter or digit" : "neither";
}

// Windows'.
bool windows_lead_byte(unsigned code_page, unsigned byte) {
    if (code_page == CP_UTF8) return byte >= 0xC2 && byte <= 0xF4;
    return IsDBCSLeadByteEx(code_page, static_cast<BYTE>(byte)) != 0;
}

outcome windows_decoding(unsigned code_page, unsigned position) {
    const std::string bytes = byte_string(position);
    wchar_t units[8];
    const int count = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(bytes.size()), units, 8);
    if (count > 0) return hex_units(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(count));
    // A lead byte alone is a character not yet complete, as it is to us.
    if (position < 0x100 && windows_lead_byte(code_page, position)) return "lead";
    return "invalid";
}

outcome windows_encoding(unsigned code_page, unsigned unit) {
    const wchar_t units[1] = {static_cast<wchar_t>(unit)};
    char bytes[8];
    BOOL used_default = FALSE;
    // UTF-8 has no default character and takes no flags.
    const bool utf8 = code_page == CP_UTF8;
    const int count = WideCharToMultiByte(code_page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, units, 1, bytes,
                                          sizeof bytes, nullptr, utf8 ? nullptr : &used_default);
    if (count <= 0 || used_default) return "none";
    return hex_bytes(std::string_view(bytes, static_cast<std::size_t>(count)));
}

WORD windows_type(unsigned unit) {
    const auto wide = static_cast<wchar_t>(unit);
    WORD type = 0;
    GetStringTypeW(CT_CTYPE1, &wide, 1, &type);
    return type;
}

outcome windows_letter(unsigned unit) {
    return (windows_type(unit) & (C1_UPPER | C1_LOWER | C1_ALPHA)) != 0 ? "letter" : "no letter";
}

outcome windows_letter_or_digit(unsigned unit) {
    return (windows_type(unit) & (C1_UPPER | C1_LOWER | C1_ALPHA | C1_DIGIT)) != 0 ? "letter or digit"
                                                                                   : "neither";
}

// Where we differ from Windows on purpose. A difference holds at the listed
// positions (bytes, lead << 8 | trail, or units) of the listed code pages
// (none: every page), or wherever its condition holds.
struct known_difference {
    enum kind_t { decoding, encoding, letter, letter_or_digit } kind;
    std::vector<unsigned> code_pages;
    std::vector<std::pair<unsigned, unsigned>> ranges;
    bool (*condition)(unsigned code_page, unsigned position, const outcome& ours);
    const char* reason;
};

// Windows' tables map the bytes they leave undefined to private use units,
// placeholders that MultiByteToWideChar then reports as no character.
bool is_placeholder(unsigned code_page, unsigned unit, const outcome& ours) {
    if (ours != "none" || unit < 0xE000 || unit > 0xF8FF) return false;
    const outcome bytes = windows_encoding(code_page, unit);
    return bytes.size() == 2 && windows_decoding(code_page, std::stoul(bytes, nullptr, 16)) == "invalid";
}

// A combining mark, which Windows gives no class at all. (That our class
// table holds exactly Unicode's marks, tests/text/char_class_test.cpp checks.)
bool is_mark_of_ours(unsigned, unsigned unit, const outcome& ours) {
    return ours == "letter or digit" && our_letter(unit) == "no letter" && windows_type(unit) == C1_DEFINED;
}

// The letter numbers (Nl): Roman numerals, runic and Hangzhou numerals, the
// ideographic zero and the Bamum numerals.
const std::vector<std::pair<unsigned, unsigned>> letter_numbers = {
    {0x16EE, 0x16F0}, {0x2160, 0x2182}, {0x2185, 0x2188}, {0x3007, 0x3007},
    {0x3021, 0x3029}, {0x3038, 0x303A}, {0xA6E6, 0xA6EF}};

const known_difference known_differences[] = {
    {known_difference::encoding, {}, {}, is_placeholder,
     "Windows writes its private use placeholders back as the undefined bytes they stand for; "
     "we decode those bytes as no character, as Windows does, and so have no bytes for the units"},
    {known_difference::encoding, {CP_UTF8}, {{0xD800, 0xDFFF}}, nullptr,
     "a lone surrogate becomes \"?\" with us, U+FFFD with Windows"},
    {known_difference::letter_or_digit, {}, {}, is_mark_of_ours,
     "combining marks continue a word with us, as the vowel signs of many scripts are marks; "
     "Windows gives them no class"},
    {known_difference::letter, {}, letter_numbers, nullptr,
     "letter numbers (Nl) are alphabetic to Windows; our letters are Unicode's letters, "
     "Lu Ll Lt Lm Lo"},
    {known_difference::letter_or_digit, {}, letter_numbers, nullptr,
     "letter numbers (Nl), as for the letter class"},
    {known_difference::letter_or_digit, {}, {{0x00B2, 0x00B3}, {0x00B9, 0x00B9}}, nullptr,
     "Windows counts the superscript digits as digits; ours are the decimal digits (Nd)"},
    {known_difference::letter_or_digit, {}, {{0x200C, 0x200D}}, nullptr,
     "the zero-width non-joiner and joiner continue a word with us, as keyboards of Persian and Indic "
     "scripts type them inside words; Windows gives them no class"},
};

bool applies(const known_difference& d, unsigned code_page, unsigned position, const outcome& ours) {
    if (!d.code_pages.empty() &&
        std::find(d.code_pages.begin(), d.code_pages.end(), code_page) == d.code_pages.end())
        return false;
    if (d.condition != nullptr) return d.condition(code_page, position, ours);
    return std::any_of(d.ranges.begin(), d.ranges.end(), [&](const auto& range) {
        return position >= range.first && position <= range.second;
    });
}

bool listed(known_difference::kind_t kind, unsigned code_page, unsigned position, const outcome& ours) {
    return std::any_of(std::begin(known_differences), std::end(known_differences), [&](const known_difference& d) {
        return d.kind == kind && applies(d, code_page, position, ours);
    });
}

// Every table code page, and UTF-8.
std::vector<const encoding*> tested_encodings() {
    std::vector<const encoding*> encodings;
    for (const encoding& enc : table_code_pages()) encodings.push_back(&enc);
    encodings.push_back(&utf8_encoding());
    return encodings;
}

class windows_code_page : public testing::TestWithParam<const encoding*> {
protected:
    void SetUp() override {
        if (!IsValidCodePage(code_page())) GTEST_SKIP() << "this system lacks code page " << code_page();
    }
    unsigned code_page() const { return GetParam()->code_page; }
};

TEST_P(windows_code_page, decodes_every_byte_and_pair_as_windows) {
    const encoding& enc = *GetParam();
    mismatch_log log("Windows");
    const auto compare = [&](unsigned position) {
        const outcome ours = our_decoding(enc, position), windows = windows_decoding(code_page(), position);
        if (ours != windows && !listed(known_difference::decoding, code_page(), position, ours))
            log.add(position_name(position), ours, windows);
    };
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        compare(byte);
        if (our_decoding(enc, byte) != "lead" && !windows_lead_byte(code_page(), byte)) continue;
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            // A UTF-8 pair may still be unfinished, which Windows cannot tell
            // from invalid; the longer forms are the decoder tests' business.
            const unsigned pair = byte << 8 | trail;
            if (enc.kind == encoding_kind::utf8 && our_decoding(enc, pair) == "lead") continue;
            compare(pair);
        }
    }
    EXPECT_TRUE(log.empty()) << log.report();
}

TEST_P(windows_code_page, encodes_every_unit_as_windows) {
    const narrow_encoder encoder(*GetParam());
    mismatch_log log("Windows");
    for (unsigned unit = 1; unit < 0x10000; ++unit) {
        const outcome ours = our_encoding(encoder, unit), windows = windows_encoding(code_page(), unit);
        if (ours != windows && !listed(known_difference::encoding, code_page(), unit, ours))
            log.add(unit_name(unit), ours, windows);
    }
    EXPECT_TRUE(log.empty()) << log.report();
}

std::string page_name(const testing::TestParamInfo<const encoding*>& info) {
    return "cp" + std::to_string(info.param->code_page);
}

INSTANTIATE_TEST_SUITE_P(every_page, windows_code_page, testing::ValuesIn(tested_encodings()), page_name);

TEST(windows_char_classes, agree_with_get_string_type_for_every_unit) {
    mismatch_log letters("Windows"), letters_or_digits("Windows");
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const outcome letter = our_letter(unit), letter_or_digit = our_letter_or_digit(unit);
        if (letter != windows_letter(unit) && !listed(known_difference::letter, 0, unit, letter))
            letters.add(unit_name(unit), letter, windows_letter(unit));
        if (letter_or_digit != windows_letter_or_digit(unit) &&
            !listed(known_difference::letter_or_digit, 0, unit, letter_or_digit))
            letters_or_digits.add(unit_name(unit), letter_or_digit, windows_letter_or_digit(unit));
    }
    EXPECT_TRUE(letters.empty()) << "letter class: " << letters.report();
    EXPECT_TRUE(letters_or_digits.empty()) << "letter-or-digit class: " << letters_or_digits.report();
}

// A listed difference that no longer differs hides nothing, but it is stale
// and would excuse a later fault: each listed position must differ, and a
// difference by condition must still hold somewhere.
TEST(windows_known_differences, still_differ) {
    const auto pages_of = [](const known_difference& d) {
        std::vector<unsigned> pages = d.code_pages;
        if (pages.empty() && (d.kind == known_difference::decoding || d.kind == known_difference::encoding))
            for (const encoding* enc : tested_encodings())
                if (IsValidCodePage(enc->code_page)) pages.push_back(enc->code_page);
        if (pages.empty()) pages.push_back(0);
        return pages;
    };
    for (const known_difference& d : known_differences) {
        SCOPED_TRACE(d.reason);
        std::size_t holding = 0;
        for (const unsigned code_page : pages_of(d)) {
            const encoding* enc = find_code_page(code_page);
            std::optional<narrow_encoder> encoder;
            if (d.kind == known_difference::encoding) encoder.emplace(*enc);
            std::vector<std::pair<unsigned, unsigned>> ranges = d.ranges;
            if (ranges.empty()) ranges = {{0, 0xFFFF}};
            for (const auto& [first, last] : ranges)
                for (unsigned position = first; position <= last; ++position) {
                    outcome ours, windows;
                    switch (d.kind) {
                    case known_difference::decoding:
                        ours = our_decoding(*enc, position), windows = windows_decoding(code_page, position);
                        break;
                    case known_difference::encoding:
                        ours = our_encoding(*encoder, position), windows = windows_encoding(code_page, position);
                        break;
                    case known_difference::letter:
                        ours = our_letter(position), windows = windows_letter(position);
                        break;
                    case known_difference::letter_or_digit:
                        ours = our_letter_or_digit(position), windows = windows_letter_or_digit(position);
                        break;
                    }
                    const bool differs = ours != windows && applies(d, code_page, position, ours);
                    if (differs) ++holding;
                    if (d.condition == nullptr) {
                        EXPECT_TRUE(differs) << "cp" << code_page << " " << unit_name(position);
                    }
                }
        }
        EXPECT_NE(holding, 0U);
    }
}

}  // namespace
}  // namespace xlatsrc
