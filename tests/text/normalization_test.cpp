// NFC and letter case against ICU (Unicode 15.0 in ICU 72, the edition the
// tables are generated from).
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/letter_case.hpp"
#include "text/normalization.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {
namespace {

// The instance belongs to ICU and must not be closed by the caller.
const UNormalizer2* icu_nfc() {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* instance = unorm2_getNFCInstance(&error);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    return instance;
}

const UNormalizer2* icu_nfd() {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* instance = unorm2_getNFDInstance(&error);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    return instance;
}

std::u16string normalized(const UNormalizer2* normalizer, const std::u16string& text) {
    UErrorCode error = U_ZERO_ERROR;
    // If this were too small, ICU would set an overflow error and the expectation below would
    // fail. The added 8 gives short texts room to grow: one unit gets 12.
    std::u16string out(text.size() * 4 + 8, u'\0');
    const int32_t size = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(text.data()),
                                          static_cast<int32_t>(text.size()), reinterpret_cast<UChar*>(out.data()),
                                          static_cast<int32_t>(out.size()), &error);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    // Cuts off the unused zero units, which would otherwise count in comparisons.
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// A character above FFFF takes two units: 1F600 gives D83D DE00.
std::u16string of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    return {high_surrogate_of(c), low_surrogate_of(c)};
}

// Writes each unit in decimal with a space after it, so 00C5 shows as 197.
std::string hex(const std::u16string& text) {
    std::string out;
    for (const char16_t u : text) out += std::to_string(unsigned{u}) + " ";
    return out;
}

// Surrogates are no characters by themselves, so they are ruled out along with the code points ICU
// has as unassigned.
bool assigned_scalar(char32_t c) { return !(c >= 0xD800 && c <= 0xDFFF) && u_charType(static_cast<UChar32>(c)) != U_UNASSIGNED; }

// Each character alone, and in its decomposed form: the composed form must
// be ICU's, and so must the answer to whether it is composed.
TEST(normalization, every_character_and_its_decomposition_compose_as_in_icu) {
    const UNormalizer2* nfc = icu_nfc();
    const UNormalizer2* nfd = icu_nfd();
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (!assigned_scalar(c)) continue;
        // For 00C5 the second text is 0041 030A; a character without a decomposition gives the
        // same text twice.
        for (const std::u16string& text : {of(c), normalized(nfd, of(c))}) {
            const std::u16string expected = normalized(nfc, text);
            ASSERT_EQ(to_nfc(text), expected) << "U+" << std::hex << unsigned(c);
            // A text is composed exactly when ICU's NFC leaves it unchanged: 212B becomes 00C5, so
            // is_nfc must be false for it.
            ASSERT_EQ(is_nfc(text), expected == text) << "U+" << std::hex << unsigned(c);
        }
    }
}

// Sequences of starters and marks in every order, where the rules on
// blocking and reordering decide.
TEST(normalization, sequences_of_bases_and_marks_compose_as_in_icu) {
    const UNormalizer2* nfc = icu_nfc();
    // Besides Latin letters and marks, the pool has pairs that follow other rules: 1100 1161 11A8
    // composes in two steps to the Hangul syllable AC01, 0B47 0B3E composes although neither is a
    // combining mark with a class above zero, and 0915 093C stays apart because its composed form
    // is excluded from NFC.
    const std::u16string pool = u"aeoAEOkKsSzZ\u0627\u0915\u0928\u0B47\u1100\u1161\u11A8\uAC00\u00C5\u212B"
                                u"\u0300\u0301\u0302\u0308\u030A\u030C\u0323\u0327\u0328\u0338\u0653\u0654"
                                u"\u093C\u094D\u0B3E\u0B57\u0345\u05B0\u1EA0";
    // With a fixed seed the generator gives the same texts on each run, so a failing one comes up
    // again.
    std::mt19937 random(20261219);
    for (int round = 0; round < 100000; ++round) {
        std::u16string text;
        // The length is from 1 to 6 units. The pool has no surrogates, so picking single units
        // cannot split a character.
        for (std::size_t n = 1 + random() % 6; n; --n) text += pool[random() % pool.size()];
        ASSERT_EQ(to_nfc(text), normalized(nfc, text)) << hex(text);
    }
}

TEST(letter_case, matches_icu_for_every_code_point) {
    for (char32_t c = 0; c < 0x110000; ++c) {
        const auto type = u_charType(static_cast<UChar32>(c));
        // The general category decides, with titlecase letters such as 01C5 counted as upper.
        // Everything else is none, including surrogates and unassigned code points, which this
        // loop does not skip.
        const letter_case expected = type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER ? letter_case::upper
                                     : type == U_LOWERCASE_LETTER                             ? letter_case::lower
                                                                                              : letter_case::none;
        ASSERT_EQ(case_of(c), expected) << "U+" << std::hex << unsigned(c);
    }
}

}  // namespace
}  // namespace xlatsrc
