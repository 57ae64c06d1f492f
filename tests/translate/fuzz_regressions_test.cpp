// Inputs that fuzzing found mistranslated, run through the whole translation
// in memory: definition bytes and source bytes to output bytes.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xlatsrc_run.hpp"
#include "tables/definition_reader.hpp"
#include "tables/rule_index.hpp"
#include "text/byte_io.hpp"
#include "text/char_class.hpp"
#include "text/unit_reader.hpp"
#include "translate/scanner.hpp"

namespace xlatsrc {
namespace {

// The translation of `source` (UTF-8) under the definition file `definition`.
std::string translate(std::string_view definition, std::string_view source) {
    const locale_environment environment{"C.UTF-8", 0};
    const locale_info startup = select_locale("", environment);
    memory_source definition_file(definition);
    definition_stream stream(definition_file);
    const locale_info locale =
        read_definition_header(stream, narrow_encoder(*startup.enc), environment);
    const narrow_encoder encoder(*locale.enc);
    char_table chars;
    word_table words;
    read_definition_rules(stream, encoder, chars, words);
    const rule_index rules(chars, words);
    memory_source input(source);
    unit_reader units(input, *startup.enc);
    memory_sink output;
    scan_source(units, output, rules, char_classes(locale), encoder);
    return output.bytes();
}

struct regression_case {
    const char* name;
    std::string source;
    std::string output;
};

void PrintTo(const regression_case& c, std::ostream* os) { *os << c.name; }

using namespace std::string_literals;

// A zero unit inside a comment or literal is content (it writes nothing);
// it was once taken for the delimiter the scanner looked for.
const regression_case cases[] = {
    {"zero_unit_in_line_comment", "// a\0ч\nч"s, "// aч\nch "},
    {"zero_unit_then_slash_in_block_comment", "/* \0/ ч */ ч"s, "/* / ч */ ch "},
    {"zero_unit_in_string_literal", "\"\0ч\" ч"s, "\"ч\" ch "},
};

class fuzz_regression : public testing::TestWithParam<regression_case> {};

TEST_P(fuzz_regression, translates_as_the_scanner_states_say) {
    const regression_case& c = GetParam();
    EXPECT_EQ(translate(test::definition_text("", {{"ч", "ch"}}), c.source), c.output);
}

INSTANTIATE_TEST_SUITE_P(cases, fuzz_regression, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xlatsrc
