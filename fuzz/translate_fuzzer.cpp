// Fuzz target: the whole translation in memory, from the bytes of a
// definition file and of a source file to the bytes of the output, as the
// driver runs it.
//
// Input: one selector byte, the environment's locale (fuzz_input.hpp), in
// which the source is decoded, and a scale (below); one byte giving a read
// size, 1 + its value; the definition file as a part (a two-byte
// little-endian length, then the bytes); the rest is the source file.
//
// The scale lets a small input stand for a large one, where the translator
// works differently: the source repeated past the first read block, so that
// words are cached and cut by block ends, and thousands of word rules
// sharing their first units and their length. It is the selector divided by
// the number of locales: its last four values (selectors 240 to 255) pick
// one of four scales; the others, and every seed, none.
//
// The source is translated three ways that must agree: read whole; read in
// pieces of the read size, so that blocks end anywhere, inside characters and
// words included; and by a plain reference that walks the decoded units one
// at a time through the scanner's state table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz_input.hpp"
#include "translate/plain_translation.hpp"
#include "tables/definition_reader.hpp"
#include "tables/key_spellings.hpp"
#include "tables/rule_index.hpp"
#include "translate/scanner.hpp"
#include "text/char_class.hpp"

namespace xlatsrc::fuzz {
namespace {

// Serves bytes in reads of at most `piece` bytes.
class piecewise_source final : public byte_source {
public:
    piecewise_source(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        return bytes_.read(buffer.first(std::min(buffer.size(), piece_)));
    }

private:
    memory_source bytes_;
    std::size_t piece_;
};

// How far a small input is scaled up: read blocks to fill, rule variants.
struct scale {
    unsigned blocks = 0;
    unsigned rule_level = 0;
};

scale scale_of(std::uint8_t selector) {
    // The last sixteen selectors, one in sixteen of random bytes: large
    // inputs cost tens of times a small one.
    constexpr scale scales[] = {{1, 0}, {3, 0}, {0, 3}, {2, 2}};
    const unsigned value = selector / std::size(fuzz_locales);
    constexpr unsigned first = 256 / std::size(fuzz_locales) - std::size(scales) + 1;
    return value >= first ? scales[value - first] : scale{};
}

// The source repeated until it runs past the first read block: by a byte,
// by a quarter of a block, or into a third block.
std::string repeated(std::string_view source, unsigned blocks) {
    std::string text(source);
    if (blocks == 0 || source.empty()) return text;
    const std::size_t wanted = blocks == 3 ? 2 * scan_read_size + 1 : scan_read_size + 1 + (blocks - 1) * scan_read_size / 4;
    text.reserve(wanted + source.size());
    while (text.size() < wanted) text += source;
    return text;
}

// Adds variants of each word rule: its key and value followed by four
// digits, 16^level - 1 of them for each rule, at most about 4 thousand in
// all. The keys of one rule's variants share all but their last four units
// and their length, as a glossary of similar identifiers does.
void add_rule_variants(word_table& words, unsigned level) {
    if (level == 0 || words.empty()) return;
    const std::size_t per_rule = std::min<std::size_t>((std::size_t{1} << 4 * level) - 1,
                                                       4096 / words.size());
    const std::size_t original = words.size();
    words.reserve(original * (per_rule + 1));
    for (std::size_t rule = 0; rule < original; ++rule) {
        for (std::size_t i = 1; i <= per_rule; ++i) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04zu", i % 10000);
            word_rule variant = words[rule];
            variant.key.append(digits, digits + 4);
            variant.value += digits;
            words.push_back(std::move(variant));
        }
    }
}

// The output bytes, or nothing when the input could not be read.
using outcome = std::optional<std::string>;

struct translation {
    const encoding* input_encoding;
    const rule_index* rules;
    const char_classes* classes;
    const narrow_encoder* encoder;

    outcome run(byte_source& source) const {
        memory_sink output;
        try {
            scan_source(source, *input_encoding, output, *rules, *classes, *encoder);
        } catch (const std::runtime_error& failure) {
            check(std::strcmp(failure.what(), "Cannot read from input file") == 0, failure.what());
            return std::nullopt;
        }
        return output.bytes();
    }

    // The plain form: the decoded units walked one at a time through the
    // scanner's state table, each word through the rule index.
    outcome reference(std::string_view source) const {
        const auto through_index = [this](std::u16string_view word, std::string& out) {
            return plain_word(word, *rules, *encoder, out);
        };
        return plain_translation(*input_encoding, source, through_index, *encoder, *classes);
    }
};

}  // namespace
}  // namespace xlatsrc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace xlatsrc;
    using namespace xlatsrc::fuzz;
    fuzz_input input(data, size);
    const std::uint8_t selector = input.byte();
    const locale_environment* environment = pick_environment(selector);
    std::size_t piece = std::size_t{input.byte()} + 1;
    const std::string_view definition_bytes = input.part();
    if (environment == nullptr) return 0;
    const scale scaled = scale_of(selector);
    const std::string source_text = repeated(input.rest(), scaled.blocks);
    // A repeated source is read in pieces of up to about a block: reads of a
    // few bytes over a hundred kilobytes cost a hundred times the run.
    if (scaled.blocks != 0) piece *= 257;
    const std::string_view source = source_text;
    const locale_info startup = select_locale("", *environment);

    char_table chars;
    word_table words;
    locale_info definition;
    try {
        memory_source definition_file(definition_bytes);
        definition_stream stream(definition_file);
        definition = read_definition_header(stream, encoder_for(*startup.enc), *environment);
        read_definition_rules(stream, encoder_for(*definition.enc), chars, words);
    } catch (const std::runtime_error&) {
        return 0;  // the loader's own target checks its failures
    }
    add_other_spellings(chars, words);  // as the loader does
    add_rule_variants(words, scaled.rule_level);
    const rule_index rules(chars, words);
    const char_classes classes(definition);
    const translation translate{startup.enc, &rules, &classes, &encoder_for(*definition.enc)};

    memory_source whole(source);
    const outcome at_once = translate.run(whole);
    // Pieces as large as the source read it as a whole does.
    if (piece < source.size()) {
        piecewise_source pieces(source, piece);
        check(translate.run(pieces) == at_once, "reading in pieces changes the translation");
    }
    check(translate.reference(source) == at_once, "the translation differs from the reference");
    if (at_once) {
        check(at_once->ends_with(' '), "the output does not end with the supplied space");
        check(at_once->find('\0') == std::string::npos, "a zero byte in the output");
    }
    return 0;
}
