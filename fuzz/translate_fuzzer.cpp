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
#include <vector>

#include "fuzz_input.hpp"
#include "tables/definition_reader.hpp"
#include "tables/rule_index.hpp"
#include "translate/scan_state.hpp"
#include "translate/scanner.hpp"
#include "translate/translate_word.hpp"
#include "text/char_class.hpp"
#include "text/decoder.hpp"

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

    // The scanner's state table taken literally, one unit at a time.
    outcome reference(std::string_view source) const {
        input_decoder decoder(*input_encoding);
        std::vector<char16_t> decoded(source.size() + input_decoder::extra_units);
        const auto result = decoder.decode(
            {reinterpret_cast<const unsigned char*>(source.data()), source.size()}, decoded.data());
        if (!result.valid || !decoder.at_boundary()) return std::nullopt;
        std::u16string text(decoded.data(), result.units);
        text += u' ';  // the end of the input

        using enum scan_state;
        scan_state state = in_code;
        std::string out;
        std::u16string plain;  // units written since the last word, converted as one run
        std::u16string word;
        for (std::size_t i = 0; i < text.size();) {
            const char16_t unit = text[i];
            const auto write = [&](scan_state next) {
                plain += unit;
                state = next;
                ++i;
            };
            switch (state) {
            case in_code:
                if (unit == u'"') {
                    write(in_string);
                } else if (unit == u'\'') {
                    write(in_char);
                } else if (unit == u'/') {
                    write(after_slash);
                } else if (unit == u'#' || classes->is_letter(unit)) {
                    word.assign(1, unit);
                    state = in_word;
                    ++i;
                } else {
                    write(in_code);
                }
                break;
            case after_slash:
                if (unit == u'*')
                    write(in_block_comment);
                else if (unit == u'/')
                    write(in_line_comment);
                else
                    state = in_code;  // handled again
                break;
            case in_block_comment:
                write(unit == u'*' ? block_comment_star : in_block_comment);
                break;
            case block_comment_star:
                write(unit == u'/' ? in_code : unit == u'*' ? block_comment_star : in_block_comment);
                break;
            case in_line_comment:
                write(unit == u'\n' || unit == u'\r' ? in_code : in_line_comment);
                break;
            case in_string:
                write(unit == u'"' ? in_code : unit == u'\\' ? string_escape : in_string);
                break;
            case string_escape:
                write(in_string);
                break;
            case in_char:
                write(unit == u'\'' ? in_code : unit == u'\\' ? char_escape : in_char);
                break;
            case char_escape:
                write(in_char);
                break;
            case in_word:
                if (classes->is_letter_or_digit(unit)) {
                    word += unit;
                    ++i;
                } else {
                    encoder->append(plain, out);
                    plain.clear();
                    translate_word(word, *rules, *encoder, out);
                    state = in_code;  // handled again
                }
                break;
            }
        }
        encoder->append(plain, out);
        return out;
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
