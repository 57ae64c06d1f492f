/*
 * Pins down how vector levels are named, capped and listed, and which level lets UTF-8 be
 * converted by blocks. The first three tests pass in fixed levels, so their results don't depend
 * on the machine; the last one walks the levels of the processor it runs on.
 */
#include "translate/simd/vector_level.hpp"

#include <gtest/gtest.h>

#include "translate/run_table.hpp"
#include "translate/simd/utf8_to_code_page.hpp"

namespace xlatsrc {
namespace {

TEST(vector_level, each_level_goes_by_its_name) {
    for (const vector_level level : {vector_level::bytes, vector_level::ssse3, vector_level::avx2})
        EXPECT_EQ(vector_level_named(name_of(level)), level) << name_of(level);
    // Names match by exact case, and an unknown or empty one gives no level rather than a default.
    EXPECT_EQ(vector_level_named("AVX2"), std::nullopt);
    EXPECT_EQ(vector_level_named(""), std::nullopt);
}

TEST(vector_level, the_variable_lowers_the_processors_level_and_never_raises_it) {
    using enum vector_level;
    const struct {
        vector_level processor;
        // Null and empty both leave the processor's level as it is; otherwise the lower level
        // wins, so ssse3 capped by "avx2" stays ssse3.
        const char* cap;
        vector_level level;
    } cases[] = {
        {avx2, nullptr, avx2}, {avx2, "", avx2},        {avx2, "avx2", avx2},   {avx2, "ssse3", ssse3},
        {avx2, "bytes", bytes}, {ssse3, "avx2", ssse3}, {bytes, "avx2", bytes}, {ssse3, nullptr, ssse3},
        // Whatever the variable names that is no level takes no vector code.
        {avx2, "sse4", bytes},  {avx2, "AVX2", bytes},   {avx2, " avx2", bytes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capped_vector_level(c.processor, c.cap), c.level)
            << name_of(c.processor) << " capped by " << (c.cap ? c.cap : "nothing");
}

TEST(vector_level, tests_run_through_every_level_up_to_the_processors) {
    EXPECT_EQ(levels_up_to(vector_level::bytes), std::vector<vector_level>{vector_level::bytes});
    // The order counts too, lowest first. The outer parentheses keep the macro from splitting its
    // arguments at the braces' commas.
    EXPECT_EQ(levels_up_to(vector_level::avx2),
              (std::vector<vector_level>{vector_level::bytes, vector_level::ssse3, vector_level::avx2}));
}

TEST(vector_level, utf8_is_converted_into_a_code_page_by_blocks_only_at_avx2) {
    const locale_info cp1251{".1251", find_code_page(1251)};
    const narrow_encoder encoder(*cp1251.enc);
    const char_classes classes(cp1251);
    // Without AVX2 the loop stops earlier, and only the unusable case is checked.
    for (const vector_level level : levels_up_to(processor_vector_level())) {
        run_table bytes(utf8_encoding(), classes, encoder);
        EXPECT_EQ(utf8_to_code_page(bytes, true, level).usable(), level == vector_level::avx2) << name_of(level);
    }
}

}  // namespace
}  // namespace xlatsrc
