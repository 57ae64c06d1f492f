// The composition table against ICU's normalisation data (Unicode 15.0 in
// ICU 72, the edition the table is generated from).
#include <unicode/unorm2.h>

#include <gtest/gtest.h>

#include "text/composition.hpp"
#include "text/composition_tables.hpp"
#include "text/encoding.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {
namespace {

const UNormalizer2* nfc() {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* instance = unorm2_getNFCInstance(&error);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    return instance;
}

bool is_hangul_syllable(UChar32 c) { return c >= 0xAC00 && c <= 0xD7A3; }

// Every character whose canonical decomposition is two units: the pair must
// compose exactly where ICU composes it. Hangul syllables compose by
// arithmetic, which we leave out.
TEST(composition, composes_every_pair_that_icu_composes_and_no_other) {
    const UNormalizer2* normalizer = nfc();
    for (UChar32 c = 0; c < 0x10000; ++c) {
        if (is_hangul_syllable(c) || is_surrogate(static_cast<char16_t>(c))) continue;
        UChar parts[4];
        UErrorCode error = U_ZERO_ERROR;
        if (unorm2_getRawDecomposition(normalizer, c, parts, 4, &error) != 2 ||
            is_surrogate(parts[0]) || is_surrogate(parts[1]))
            continue;
        const UChar32 expected = unorm2_composePair(normalizer, parts[0], parts[1]);
        EXPECT_EQ(compose(parts[0], parts[1]), expected < 0 ? no_unit : expected)
            << std::hex << "U+" << c;
    }
}

TEST(composition, every_table_pair_composes_in_icu) {
    const UNormalizer2* normalizer = nfc();
    for (const composition_pair& pair : composition_pairs())
        EXPECT_EQ(unorm2_composePair(normalizer, pair.base, pair.mark), pair.composed)
            << std::hex << "U+" << unsigned{pair.base} << " U+" << unsigned{pair.mark};
}

}  // namespace
}  // namespace xlatsrc
