#include "translate/unreadable_input.hpp"

#include <array>
#include <optional>

#include "tables/definition_path.hpp"
#include "text/decoder.hpp"
#include "text/malformed_text.hpp"
#include "text/utf16.hpp"

namespace xlatsrc {

namespace {

bool is_utf16(byte_order_mark mark) {
    return mark == byte_order_mark::utf16le || mark == byte_order_mark::utf16be;
}

// Counts lines up to an offset of the text, byte by byte: LF, CR LF and a
// lone CR each end a line, and none of them is ever part of a longer
// character in the encodings read.
class place_counter {
public:
    explicit place_counter(std::uint64_t offset) : left_(offset) {}

    // Takes the next bytes, as far as the offset.
    void feed(std::string_view bytes) {
        const std::size_t count = left_ < bytes.size() ? static_cast<std::size_t>(left_) : bytes.size();
        for (std::size_t i = 0; i < count; ++i) take(static_cast<unsigned char>(bytes[i]));
        left_ -= count;
    }
    bool reached() const { return left_ == 0; }
    std::uint64_t line() const { return line_; }
    const std::string& line_bytes() const { return line_bytes_; }
    std::uint64_t utf16_units() const { return units_; }

private:
    void take(unsigned char byte) {
        // The units that the text would take as UTF-16 were it UTF-8: one
        // per character, two for a character of four bytes.
        units_ += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
        if (byte == '\n' || byte == '\r') {
            if (!(byte == '\n' && after_cr_)) ++line_;
            line_bytes_.clear();
        } else {
            line_bytes_ += static_cast<char>(byte);
        }
        after_cr_ = byte == '\r';
    }

    std::uint64_t left_;
    std::uint64_t line_ = 1;
    std::uint64_t units_ = 0;
    std::string line_bytes_;
    bool after_cr_ = false;
};

// Reads `again` to the offset of the failure, and on to the end as UTF-8
// where `check_utf8`; nothing when it cannot be read that far.
struct reread {
    place_counter place;
    bool utf8 = true;  // all of it, where it was checked
};
std::optional<reread> read_again(byte_source& again, std::uint64_t offset, bool check_utf8) {
    reread result{place_counter(offset)};
    input_decoder utf8(utf8_encoding());
    std::array<unsigned char, 1 << 16> block;
    std::u16string units(block.size() + input_decoder::extra_units, u'\0');
    for (;;) {
        const auto count = again.read(block);
        if (!count) return std::nullopt;
        if (*count == 0) break;
        const std::string_view bytes(reinterpret_cast<const char*>(block.data()), *count);
        result.place.feed(bytes);
        if (check_utf8 && result.utf8) result.utf8 = utf8.decode(std::span(block.data(), *count), units.data()).valid;
        if ((!check_utf8 || !result.utf8) && result.place.reached()) return result;
    }
    if (!result.place.reached()) return std::nullopt;
    result.utf8 = result.utf8 && utf8.at_boundary();
    return result;
}

// `found` with what to do of it, where there is something to say.
message_text with_hint(message_text found, const input_reading& reading, bool valid_utf8) {
    if (is_utf16(reading.mark)) return found;
    const bool windows = native_path_style == path_style::windows;
    std::string_view english;
    if (reading.enc->kind != encoding_kind::utf8 && valid_utf8)
        english = windows ? to_translate("{1}; the file is valid UTF-8: save it as UTF-8 with a byte-order mark "
                                         "(UTF-8 with BOM), which selects UTF-8 whatever the code page")
                          : to_translate("{1}; the file is valid UTF-8: run with LC_ALL=C.UTF-8");
    else if (reading.enc->kind == encoding_kind::utf8 && reading.mark == byte_order_mark::none)
        english = windows ? to_translate("{1}; the file may be saved in a code page: save it in the ANSI code page "
                                         "or as UTF-8 with a byte-order mark")
                          : to_translate("{1}; the file may be saved in a code page: name it, for example "
                                         "LC_ALL=ru_RU.CP1251, or convert the file to UTF-8");
    if (english.empty()) return found;
    return {english, {std::move(found)}};
}

message_text what_was_found(const unreadable_text& failure, message_text read_in) {
    const bool one = failure.bytes().size() == 1;
    std::vector<message_text> arguments{message_text::verbatim(hex_bytes(failure.bytes())), std::move(read_in)};
    if (failure.cut_short())
        return {one ? to_translate("the file ends inside a character (byte {1}) of {2}")
                    : to_translate("the file ends inside a character (bytes {1}) of {2}"),
                std::move(arguments)};
    return {one ? to_translate("the byte {1} is no character of {2}")
                : to_translate("the bytes {1} are no character of {2}"),
            std::move(arguments)};
}

message_text at_offset(std::uint64_t offset, message_text found) {
    return {to_translate("byte offset {1}: {2}"), {message_text::verbatim(std::to_string(offset)), std::move(found)}};
}

}  // namespace

message_text describe_encoding(const input_reading& reading) {
    message_text name = message_text::verbatim(std::string(reading.enc->name));
    if (reading.mark == byte_order_mark::utf16le) name = message_text::verbatim("UTF-16LE");
    if (reading.mark == byte_order_mark::utf16be) name = message_text::verbatim("UTF-16BE");
    if (reading.mark != byte_order_mark::none) return {to_translate("{1} (the file's byte-order mark)"), {name}};
    if (reading.origin.empty())
        return {to_translate("{1} (the C locale: none of LC_ALL, LC_CTYPE, LANG is set)"), {name}};
    if (reading.origin.starts_with("LC_") || reading.origin == "LANG")
        return {to_translate("{1} (the locale {2})"),
                {name, message_text::verbatim(reading.origin + "=" + reading.locale_name)}};
    const std::string_view locale = reading.locale_name;
    const std::string setting = reading.origin.starts_with("--")
                                    ? reading.origin + " " + reading.locale_name
                                    : reading.origin + " " + std::string(locale.substr(locale.starts_with('.')));
    return message_text::joined({name, message_text::verbatim(" (" + setting + ")")});
}

unreadable_report describe_unreadable(const unreadable_text& failure, const input_reading& reading,
                                      byte_source* again) {
    const message_text read_in = describe_encoding(reading);
    const bool utf16 = is_utf16(reading.mark);
    const bool check_utf8 = !utf16 && reading.enc->kind != encoding_kind::utf8;
    const auto place = again ? read_again(*again, failure.offset(), check_utf8) : std::nullopt;
    unreadable_report report;
    if (place) {
        report.line = place->place.line();
        report.line_units = decode_leniently(failure.enc(), place->place.line_bytes());
        report.column = 1;
        for (const char16_t unit : report.line_units) report.column += !is_low_surrogate(unit);
    }
    if (utf16) {
        // The text was decoded as UTF-8 converted from units that the file
        // holds two bytes each, after its mark.
        message_text found(
            to_translate("a UTF-16 unit without its pair (a lone surrogate) or an odd last byte, in {1}"), {read_in});
        report.text = place ? at_offset(2 + 2 * place->place.utf16_units(), std::move(found)) : std::move(found);
        return report;
    }
    report.text =
        with_hint(at_offset(failure.offset(), what_was_found(failure, read_in)), reading, place && place->utf8);
    return report;
}

}  // namespace xlatsrc
