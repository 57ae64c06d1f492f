// Fuzz target: input decoding under each kind of encoding.
//
// Input: one selector byte, the encoding (that of a locale in fuzz_input.hpp);
// one byte giving a piece size, 1 + its value; the rest is the bytes to decode.
// The bytes are decoded whole and again in pieces of that size, which must
// agree; UTF-8 is checked against a plain reference decoder, and every
// encoding must give back the same units when its own units are encoded and
// decoded again.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "text/decoder.hpp"
#include "text/utf16.hpp"

namespace xlatsrc::fuzz {
namespace {

struct decoded {
    std::u16string units;  // up to the first malformed sequence
    bool valid;            // false: a malformed sequence, or a character cut off at the end
};

// Decodes in pieces, each into a buffer of exactly the size the decoder asks
// for, so that a write past it is caught.
decoded decode_in_pieces(const encoding& enc, std::string_view bytes, std::size_t piece) {
    input_decoder decoder(enc);
    decoded result{{}, true};
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        std::vector<char16_t> out(part.size() + input_decoder::extra_units);
        const auto step = decoder.decode(
            {reinterpret_cast<const unsigned char*>(part.data()), part.size()}, out.data());
        check(step.units <= out.size(), "the decoder claims more units than its buffer holds");
        result.units.append(out.data(), step.units);
        if (!step.valid) {
            result.valid = false;
            return result;
        }
    }
    result.valid = decoder.at_boundary();
    return result;
}

// UTF-8 as the Unicode standard defines it, one code point at a time.
decoded reference_utf8(std::string_view text) {
    decoded result{{}, true};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        std::size_t length;
        char32_t code_point, least;
        if (lead < 0x80) {
            length = 1, code_point = lead, least = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code_point = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code_point = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code_point = lead & 0x07, least = 0x10000;
        } else {
            result.valid = false;
            return result;
        }
        if (i + length > text.size()) {
            result.valid = false;
            return result;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                result.valid = false;
                return result;
            }
            code_point = code_point << 6 | (byte(i + k) & 0x3F);
        }
        if (code_point < least || code_point > 0x10FFFF ||
            (code_point >= 0xD800 && code_point <= 0xDFFF)) {
            result.valid = false;
            return result;
        }
        if (code_point < 0x10000) {
            result.units.push_back(static_cast<char16_t>(code_point));
        } else {
            result.units.push_back(high_surrogate_of(code_point));
            result.units.push_back(low_surrogate_of(code_point));
        }
        i += length;
    }
    return result;
}

std::u16string without_zeros(std::u16string units) {
    std::erase(units, u'\0');
    return units;
}

}  // namespace
}  // namespace xlatsrc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace xlatsrc;
    using namespace xlatsrc::fuzz;
    fuzz_input input(data, size);
    const locale_environment* environment = pick_environment(input.byte());
    const std::size_t piece = std::size_t{input.byte()} + 1;
    if (environment == nullptr) return 0;
    const encoding& enc = *select_locale("", *environment).enc;
    const std::string_view bytes = input.rest();

    const decoded whole = decode_in_pieces(enc, bytes, std::max<std::size_t>(bytes.size(), 1));
    const decoded pieces = decode_in_pieces(enc, bytes, piece);
    check(whole.valid == pieces.valid && whole.units == pieces.units,
          "decoding in pieces differs from decoding whole");

    if (enc.kind == encoding_kind::c) {
        std::u16string same_values;
        for (const char byte : bytes) same_values.push_back(static_cast<unsigned char>(byte));
        check(whole.valid && whole.units == same_values,
              "the minimal locale does not map each byte to the unit of its value");
    }
    if (enc.kind == encoding_kind::utf8) {
        const decoded reference = reference_utf8(bytes);
        check(whole.valid == reference.valid, "UTF-8 validity differs from the reference");
        check(whole.units == reference.units, "UTF-8 units differ from the reference");
    }
    if (whole.valid) {
        // Whatever decodes is text of the encoding: encoding it gives bytes that
        // decode to the same units (zero units are dropped by the encoder).
        std::string again;
        encoder_for(enc).append(whole.units, again);
        const decoded round_trip = decode_in_pieces(enc, again, std::max<std::size_t>(again.size(), 1));
        check(round_trip.valid && round_trip.units == without_zeros(whole.units),
              "decoded units do not survive encoding and decoding again");
    }
    return 0;
}
