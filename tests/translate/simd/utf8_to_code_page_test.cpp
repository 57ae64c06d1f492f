#include "translate/simd/utf8_to_code_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/char_class.hpp"
#include "text/encoding.hpp"
#include "text/locale.hpp"
#include "text/narrow.hpp"

namespace xlatsrc {
namespace {

struct character {
    std::string utf8;
    char16_t unit;
};

// The text's bytes, the output of each character through the encoder, and
// the character that begins at each byte (or -1).
struct text {
    std::string bytes;
    std::string expected;
    std::vector<int> starts;
    std::vector<std::string> outputs;
};

text make_text(const std::vector<character>& characters, const narrow_encoder& encoder) {
    text made;
    for (const character& c : characters) {
        char out[narrow_encoder::max_bytes_per_unit];
        const std::string output(out, encoder.encode_unit(c.unit, out));
        made.starts.push_back(static_cast<int>(made.outputs.size()));
        made.starts.resize(made.starts.size() + c.utf8.size() - 1, -1);
        made.outputs.push_back(output);
        made.bytes += c.utf8;
        made.expected += output;
    }
    return made;
}

// Converts the text by blocks where they take it, and a character at a time
// where they stop; also counts the bytes the blocks took.
std::string convert(utf8_to_code_page& blocks, const text& input, std::size_t& by_blocks) {
    std::string padded = input.bytes;
    padded.append(64, '\0');
    const auto* const begin = reinterpret_cast<const unsigned char*>(padded.data());
    const auto* const end = begin + input.bytes.size();
    std::string output(input.bytes.size() * narrow_encoder::max_bytes_per_unit + 64, '\0');
    char* out = output.data();
    by_blocks = 0;
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char* const from = p;
        p = blocks.convert(p, end, end, out);
        by_blocks += static_cast<std::size_t>(p - from);
        if (p == end) break;
        const int at = input.starts[static_cast<std::size_t>(p - begin)];
        if (at < 0) {
            ADD_FAILURE() << "stopped inside a character, at byte " << p - begin;
            return {};
        }
        const std::string& one = input.outputs[static_cast<std::size_t>(at)];
        out = std::copy(one.begin(), one.end(), out);
        do ++p; while (p < end && input.starts[static_cast<std::size_t>(p - begin)] < 0);
    }
    output.resize(static_cast<std::size_t>(out - output.data()));
    return output;
}

const character a{"a", u'a'}, space{" ", u' '}, zero{std::string(1, '\0'), u'\0'};
const character zhe{"\xD0\xB6", u'ж'}, ya{"\xD1\x8F", u'я'}, yo{"\xD1\x91", u'ё'}, big_yo{"\xD0\x81", u'Ё'};
const character omega_old{"\xD1\xA0", u'\u0460'};  // Cyrillic, but no byte of CP1251
const character guillemet{"\xC2\xAB", u'«'}, dash{"\xE2\x80\x94", u'\u2014'}, e_acute{"\xC3\xA9", u'é'};
const character alpha{"\xCE\xB1", u'α'}, omega{"\xCF\x89", u'ω'};

std::vector<character> repeat(const std::vector<character>& pattern, std::size_t times) {
    std::vector<character> characters;
    for (std::size_t i = 0; i < times; ++i) characters.insert(characters.end(), pattern.begin(), pattern.end());
    return characters;
}

// Whatever the blocks take, the text comes out as a character at a time
// would give it; and they take most of the text they are for.
TEST(utf8_to_code_page, convert_as_a_character_at_a_time_would) {
    const struct {
        const char* name;
        unsigned code_page;
        std::vector<character> pattern;
        unsigned percent_by_blocks;  // at least
    } cases[] = {
        {"cyrillic_and_ascii", 1251, {zhe, a, ya, space, yo, big_yo, a}, 90},
        {"cyrillic_alone", 1251, {zhe, ya, yo}, 90},
        {"ascii_alone", 1251, {a, space}, 90},
        {"guillemets_and_dashes_among_cyrillic", 1251, {zhe, zhe, a, guillemet, ya, ya, space, ya, dash, a, ya}, 60},
        {"a_character_of_the_rows_with_no_byte", 1251, {zhe, ya, a, zhe, omega_old, a, ya}, 0},
        {"a_zero_byte", 1251, {zhe, a, zero, ya, a}, 0},
        {"greek", 1253, {alpha, omega, a, space}, 90},
        {"latin_1", 1252, {e_acute, a, guillemet}, 0},  // two pairs of rows, C2 and C3, in turn
    };
    for (const auto& c : cases) {
        const locale_info locale{"test", find_code_page(c.code_page)};
        const narrow_encoder encoder(*locale.enc);
        const char_classes classes(locale);
        run_table bytes(utf8_encoding(), classes, encoder);
        utf8_to_code_page blocks(bytes, true, processor_vector_level());
        if (!blocks.usable()) GTEST_SKIP() << "the processor has no AVX2";
        // Every place of the text against the 32-byte blocks.
        for (std::size_t shift = 0; shift < 40; ++shift) {
            std::vector<character> characters(shift, a);
            const std::vector<character> repeated = repeat(c.pattern, 300 / c.pattern.size());
            characters.insert(characters.end(), repeated.begin(), repeated.end());
            const text input = make_text(characters, encoder);
            std::size_t by_blocks = 0;
            ASSERT_EQ(convert(blocks, input, by_blocks), input.expected) << c.name << ", shift " << shift;
            EXPECT_GE(by_blocks * 100, input.bytes.size() * c.percent_by_blocks) << c.name << ", shift " << shift;
        }
    }
}

}  // namespace
}  // namespace xlatsrc
