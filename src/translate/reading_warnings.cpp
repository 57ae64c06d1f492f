/*
 * Builds the warnings for input that decodes but probably in the wrong encoding. A
 * high_byte_finder is fed the text block by block, and its result goes to reading_warnings
 * together with the first bytes and the way the input is read. The zero-byte and UTF-8 warnings
 * exclude each other, while the one for the C locale is decided separately.
 */
#include "translate/reading_warnings.hpp"

#include <algorithm>

#include "tables/definition_path.hpp"
#include "text/decoder.hpp"
#include "text/malformed_text.hpp"

namespace xlatsrc {

namespace {

// Pure ASCII gives false, as it is valid UTF-8 but no sign of it. Only validity is asked, not
// whether the bytes end at a character boundary: they are just the beginning of the text and may
// be cut inside a character.
bool looks_like_utf8(std::string_view bytes) {
    input_decoder utf8(utf8_encoding());
    std::u16string units(bytes.size() + input_decoder::extra_units, u'\0');
    const bool valid =
        utf8.decode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, units.data()).valid;
    return valid &&
           std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

// May be called again for each further block, since place and CR state are kept between calls.
// After a find, later bytes change nothing.
void high_byte_finder::feed(std::span<const unsigned char> bytes) {
    for (const unsigned char b : bytes) {
        if (found_) return;
        if (b >= 0x80) {
            // Taken before the place moves on, so the offset is the number of bytes ahead of this
            // one.
            found_ = place_;
            found_->byte = b;
            return;
        }
        if (b == '\n' || b == '\r') {
            if (!(b == '\n' && after_cr_)) ++place_.line;
            place_.column = 1;
        } else {
            ++place_.column;
        }
        after_cr_ = b == '\r';
        ++place_.offset;
    }
}

std::string locale_setting(const input_reading& reading) {
    const std::string& origin = reading.origin;
    const std::string& name = reading.locale_name;
    if (origin.starts_with("LC_") || origin == "LANG" || origin.starts_with("--")) {
        return origin + (origin.starts_with("--") ? " " : "=") + name;
    }
    // A name such as ".1251" loses its dot here to read as a plain number after the origin.
    return origin + " " + (name.starts_with('.') ? name.substr(1) : name);
}

std::vector<reading_warning> reading_warnings(const input_reading& reading, std::string_view first_bytes,
                                              const std::optional<high_byte_place>& high) {
    std::vector<reading_warning> warnings;
    const encoding& enc = *reading.enc;
    const bool windows = native_path_style == path_style::windows;
    // Only unmarked input is tested, since marked UTF-16 rightly holds zeros: "A" is 0x41 0x00 in
    // little-endian order. This comes before the UTF-8 test because zero bytes are valid UTF-8
    // too.
    if (reading.mark == byte_order_mark::none && first_bytes.find('\0') != std::string_view::npos) {
        warnings.push_back({0, 0, 0,
                            {to_translate("the input holds zero bytes, as UTF-16 text without its byte-order mark "
                                          "does: save it as UTF-8, or as UTF-16 with its mark")}});
    } else if (reading.mark == byte_order_mark::none &&
               (enc.kind == encoding_kind::single_byte || enc.kind == encoding_kind::double_byte) &&
               looks_like_utf8(first_bytes)) {
        // The choice is between two whole messages, because the remedy differs by platform. {1}
        // takes the encoding's name and {2} the setting it came from.
        const std::string_view english =
            windows ? to_translate("the input looks like UTF-8 but is read in {1} ({2}), which turns each of its "
                                   "letters into two or more others: save it as UTF-8 with a byte-order mark "
                                   "(UTF-8 with BOM)")
                    : to_translate("the input looks like UTF-8 but is read in {1} ({2}), which turns each of its "
                                   "letters into two or more others: run with LC_ALL=C.UTF-8");
        warnings.push_back({0, 0, 0,
                            {english,
                             {message_text::verbatim(std::string(enc.name)),
                              message_text::verbatim(locale_setting(reading))}}});
    }
    // Not an else: unmarked input with zero bytes in the C locale can get this warning as well as
    // the first.
    if (high && enc.kind == encoding_kind::c) {
        // An empty origin means there is no setting to quote, so a message stands in for it.
        message_text setting = reading.origin.empty()
                                   ? message_text(to_translate("none of LC_ALL, LC_CTYPE, LANG is set"))
                                   : message_text::verbatim(locale_setting(reading));
        warnings.push_back({high->line, high->column, high->offset,
                            {to_translate("the input holds bytes above 0x7F (the first {1}), read in the C locale "
                                          "({2}), where they are no letters: the words that hold them are not "
                                          "translated; set LC_ALL to the encoding the file is saved in, for "
                                          "example LC_ALL=C.UTF-8"),
                             {message_text::verbatim(hex_bytes(std::string(1, static_cast<char>(high->byte)))),
                              std::move(setting)}}});
    }
    return warnings;
}

}  // namespace xlatsrc
