/*
 * Precomputes, for each byte that is a character by itself, its output bytes and the scan states
 * in which a run of text may go on over it, copied or converted.
 */
#include "translate/run_table.hpp"

#include "text/decoder.hpp"

namespace xlatsrc {

namespace {

run_table::encoded_char encoded_char_of(char16_t unit, const narrow_encoder& output) {
    run_table::encoded_char encoded{};
    // encode_unit returns the end of what it wrote, so the difference is the size.
    encoded.size = static_cast<std::uint8_t>(output.encode_unit(unit, encoded.bytes) - encoded.bytes);
    return encoded;
}

}  // namespace

run_table::run_table(const encoding& input, const char_classes& classes,
                           const narrow_encoder& output)
    : kinds{}, output_(&output), encoded_() {
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const char16_t unit = unit_of_single_byte(input, static_cast<unsigned char>(byte));
        // Its kind stays at the zero value from kinds{} in every state.
        if (unit == no_unit) continue;  // every run stops
        encoded_[byte] = encoded_char_of(unit, output);
        const char as_byte = static_cast<char>(byte);
        // Copied only if the output encoding writes the character as this very byte.
        const auto kind = output.writes_as({&unit, 1}, {&as_byte, 1}) ? copied : converted;
        for (std::size_t state = 0; state < kinds.size(); ++state)
            if (continues_text(static_cast<scan_state>(state), unit, classes)) kinds[state][byte] = kind;
    }
}

// Uses the encoder through the stored pointer, so the encoder must outlive the table.
bool run_table::make_encoded_row(const unsigned char* p) {
    return encoded_.make_row(p[0], [this](char16_t unit) { return encoded_char_of(unit, *output_); });
}

}  // namespace xlatsrc
