// The checker's idea of a word is the scanner's: for every unit, under the
// minimal locale and a Unicode one, word_units agrees with the word pieces
// the scanner is built from.
#include <gtest/gtest.h>

#include "tables/rule_index.hpp"
#include "text/narrow.hpp"
#include "translate/word_pieces.hpp"
#include "translate/word_units.hpp"

namespace xlatsrc {
namespace {

TEST(word_units, agree_with_the_scanners_word_pieces) {
    const char_table chars;
    const word_table words;
    const rule_index rules(chars, words);
    for (const char* name : {"C", "C.UTF-8"}) {
        const locale_info locale = select_locale(name, {});
        const char_classes classes(locale);
        const narrow_encoder encoder(*locale.enc);
        for (char32_t c = 0; c < 0x10000; ++c) {
            const auto unit = static_cast<char16_t>(c);
            const word_piece piece = make_word_piece(unit, rules, classes, encoder);
            ASSERT_EQ(begins_word(unit, classes), (piece.flags & word_piece::begins_word) != 0) << name << " " << static_cast<unsigned>(c);
            ASSERT_EQ(goes_on_word(unit, classes), (piece.flags & word_piece::goes_on_word) != 0) << name << " " << static_cast<unsigned>(c);
        }
    }
}

}  // namespace
}  // namespace xlatsrc
