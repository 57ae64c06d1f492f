/*
 * Translates source text literally: the bytes are decoded whole into UTF-16 units, plain_scan
 * walks the units, and each word goes through a lookup passed to it as a callable. One lookup
 * walks the rule tables, the other asks the index. Both try the word as it stands first and leave
 * the rest to translate_unmatched. Input that cannot be decoded never reaches the scan.
 */
#include "translate/plain_translation.hpp"

#include "translate/unmatched_word.hpp"

namespace xlatsrc {

bool plain_word_by_tables(std::u16string_view word, const char_table& chars, const word_table& words,
                          const narrow_encoder& encoder, std::string& out) {
    const auto find = [&](std::u16string_view form) -> const std::string* {
        // A key ends at its first zero unit, and one without a zero is compared whole, since
        // substr takes npos as "to the end". The first matching rule wins, so the order of the
        // table matters.
        for (const word_rule& rule : words)
            if (std::u16string_view(rule.key).substr(0, rule.key.find(u'\0')) == form) return &rule.value;
        return nullptr;
    };
    if (const std::string* value = find(word)) {
        out += *value;
        return true;
    }
    const auto spell = [&](std::u16string_view units, std::string& spelled) {
        for (const char16_t unit : units) {
            bool named = false;
            // The loop goes on after a match: two rules for one unit, giving "a" and "b", write
            // "ab" in table order.
            for (const char_rule& rule : chars)
                if (rule.unit == unit) {
                    spelled += rule.value;
                    named = true;
                }
            if (!named) encoder.append_unit(unit, spelled);
        }
    };
    return translate_unmatched(word, find, spell, out);
}

bool plain_word(std::u16string_view word, const rule_index& rules, const narrow_encoder& encoder,
                std::string& out) {
    if (const std::string* value = rules.find_word(word)) {
        out += *value;
        return true;
    }
    // Both callables append or look up through the index, so translate_unmatched serves this form
    // and the table form alike.
    const auto find = [&](std::u16string_view form) { return rules.find_word(form); };
    const auto spell = [&](std::u16string_view units, std::string& spelled) {
        std::string_view value;
        for (const char16_t unit : units) {
            if (rules.find_char(unit, value))
                spelled += value;
            else
                encoder.append_unit(unit, spelled);
        }
    };
    return translate_unmatched(word, find, spell, out);
}

namespace {

// Decodes all of `bytes`, false where they are no text of its encoding.
bool decode_all(input_decoder& decoder, std::string_view bytes, std::u16string& units) {
    // The decoder gets a bare pointer and no capacity, so the room must be there before the call.
    units.assign(bytes.size() + input_decoder::extra_units, u'\0');
    const auto result = decoder.decode(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, units.data());
    // Input can be valid as far as it goes and still end inside a character, such as UTF-8 text
    // whose last byte is 0xD0. On false, `units` keeps its padded size and must not be used.
    if (!result.valid || !decoder.at_boundary()) return false;
    units.resize(result.units);
    return true;
}

}  // namespace

std::optional<std::u16string> decode_whole(const encoding& enc, std::string_view bytes) {
    input_decoder decoder(enc);
    std::u16string units;
    if (!decode_all(decoder, bytes, units)) return std::nullopt;
    return units;
}

std::u16string decode_text(const encoding& enc, std::string_view bytes) {
    input_decoder decoder(enc);
    std::u16string units;
    // The failure is asked of the same decoder that met it, so the decoder has to outlive the
    // attempt.
    if (!decode_all(decoder, bytes, units)) throw decoder.failure();
    return units;
}

std::string plain_translation_of_units(std::u16string input, const rule_index& rules,
                                       const narrow_encoder& encoder, const char_classes& classes,
                                       word_trace* trace) {
    const auto through_index = [&](std::u16string_view word, std::string& out) {
        return plain_word(word, rules, encoder, out);
    };
    // Copied before the move below, and without the space that plain_scan appends to its own
    // input.
    if (trace != nullptr) trace->input = input;
    return plain_scan(std::move(input), through_index, encoder, classes, trace);
}

std::optional<std::string> plain_translation(const encoding& input_encoding, std::string_view bytes,
                                             const rule_index& rules, const narrow_encoder& encoder,
                                             const char_classes& classes, word_trace* trace) {
    auto units = decode_whole(input_encoding, bytes);
    if (!units) return std::nullopt;
    return plain_translation_of_units(std::move(*units), rules, encoder, classes, trace);
}

}  // namespace xlatsrc
