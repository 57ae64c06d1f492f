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

std::string hint(const input_reading& reading, bool valid_utf8) {
    if (is_utf16(reading.mark)) return "";
    const bool windows = native_path_style == path_style::windows;
    if (reading.enc->kind != encoding_kind::utf8 && valid_utf8)
        return windows ? "; the file is valid UTF-8: save it as UTF-8 with a byte-order mark "
                         "(UTF-8 with BOM), which selects UTF-8 whatever the code page"
                       : "; the file is valid UTF-8: run with LC_ALL=C.UTF-8";
    if (reading.enc->kind == encoding_kind::utf8 && reading.mark == byte_order_mark::none)
        return windows ? "; the file may be saved in a code page: save it in the ANSI code page "
                         "or as UTF-8 with a byte-order mark"
                       : "; the file may be saved in a code page: name it, for example "
                         "LC_ALL=ru_RU.CP1251, or convert the file to UTF-8";
    return "";
}

std::string what_was_found(const unreadable_text& failure, const std::string& read_in) {
    const bool one = failure.bytes().size() == 1;
    if (failure.cut_short())
        return "the file ends inside a character (" + std::string(one ? "byte " : "bytes ") +
               hex_bytes(failure.bytes()) + ") of " + read_in;
    return (one ? "the byte " : "the bytes ") + hex_bytes(failure.bytes()) +
           (one ? " is no character of " : " are no character of ") + read_in;
}

}  // namespace

std::string describe_encoding(const input_reading& reading) {
    std::string text(reading.enc->name);
    if (reading.mark == byte_order_mark::utf16le) return "UTF-16LE (the file's byte-order mark)";
    if (reading.mark == byte_order_mark::utf16be) return "UTF-16BE (the file's byte-order mark)";
    if (reading.mark == byte_order_mark::utf8) return text + " (the file's byte-order mark)";
    if (reading.origin.empty()) return text + " (the C locale: none of LC_ALL, LC_CTYPE, LANG is set)";
    if (reading.origin.starts_with("LC_") || reading.origin == "LANG")
        return text + " (the locale " + reading.origin + "=" + reading.locale_name + ")";
    if (reading.origin.starts_with("--")) return text + " (" + reading.origin + " " + reading.locale_name + ")";
    const std::string_view name = reading.locale_name;
    return text + " (" + reading.origin + " " + std::string(name.substr(name.starts_with('.'))) + ")";
}

unreadable_report describe_unreadable(const unreadable_text& failure, const input_reading& reading,
                                      byte_source* again) {
    const std::string read_in = describe_encoding(reading);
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
        report.text = place ? "byte offset " + std::to_string(2 + 2 * place->place.utf16_units()) + ": " : "";
        report.text += "a UTF-16 unit without its pair (a lone surrogate) or an odd last byte, in " + read_in;
        return report;
    }
    report.text = "byte offset " + std::to_string(failure.offset()) + ": " + what_was_found(failure, read_in) +
                  hint(reading, place && place->utf8);
    return report;
}

}  // namespace xlatsrc
