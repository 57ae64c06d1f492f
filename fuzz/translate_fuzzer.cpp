// Fuzz target: the whole translation in memory, from the bytes of a
// definition file and of a source file to the bytes of the output, as the
// driver runs it.
//
// Input: one selector byte, the environment's locale (fuzz_input.hpp), in
// which the source is decoded; one byte giving a read size, 1 + its value;
// the definition file as a part (a two-byte little-endian length, then the
// bytes); the rest is the source file.
//
// The source is translated three ways that must agree: read whole; read in
// pieces of the read size, so that blocks end anywhere, inside characters and
// words included; and by a plain reference that walks the decoded units one
// at a time through the scanner's state table.
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz_input.hpp"
#include "translate/plain_translation.hpp"
#include "tables/definition_reader.hpp"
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
    const locale_environment* environment = pick_environment(input.byte());
    const std::size_t piece = std::size_t{input.byte()} + 1;
    const std::string_view definition_bytes = input.part();
    const std::string_view source = input.rest();
    if (environment == nullptr) return 0;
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
    const rule_index rules(chars, words);
    const char_classes classes(definition);
    const translation translate{startup.enc, &rules, &classes, &encoder_for(*definition.enc)};

    memory_source whole(source);
    const outcome at_once = translate.run(whole);
    piecewise_source pieces(source, piece);
    check(translate.run(pieces) == at_once, "reading in pieces changes the translation");
    check(translate.reference(source) == at_once, "the translation differs from the reference");
    if (at_once) {
        check(at_once->ends_with(' '), "the output does not end with the supplied space");
        check(at_once->find('\0') == std::string::npos, "a zero byte in the output");
    }
    return 0;
}
