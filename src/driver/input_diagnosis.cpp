/*
 * Explains a malformed input by reading the file a second time and finding the first sequence that
 * does not fit its encoding. The place and the bytes go into a diagnostic, followed by where the
 * encoding came from and, where one applies, a hint on how to make the file readable. Each pass
 * opens the file anew through read_blocks, which delivers UTF-16 as UTF-8, so the UTF-16 cases are
 * handled apart throughout.
 */
#include "driver/input_diagnosis.hpp"

#include <array>

#include "tables/definition_path.hpp"
#include "driver/input_file.hpp"
#include "text/decoder.hpp"
#include "text/malformed_text.hpp"

namespace xlatsrc {

namespace {

bool is_utf16(byte_order_mark mark) {
    return mark == byte_order_mark::utf16le || mark == byte_order_mark::utf16be;
}

// Feeds the text of `path` (after its mark, UTF-16 as UTF-8) to `take` block
// by block until it returns false; false when the file cannot be read.
template <typename Take>
bool read_blocks(const std::string& path, Take take) {
    // Closed by its destructor on every return, so each call starts again at the beginning of the
    // file.
    input_file file;
    if (!file.open(path)) return false;
    unmarked_source text(file);
    std::array<unsigned char, 1 << 16> block;
    for (;;) {
        const auto count = text.read(block);
        if (!count) return false;
        // A count of zero is the end of the file. Stopping early at the wish of `take` also gives
        // true, so callers must keep their own result.
        if (*count == 0 || !take(std::span<const unsigned char>(block.data(), *count))) return true;
    }
}

bool is_valid_utf8(const std::string& path) {
    input_decoder decoder(utf8_encoding());
    // Room for one unit per byte of a 65536-byte block plus the decoder's extra ones; the bitwise
    // or equals a sum only while extra_units stays below 65536.
    std::u16string units(std::size_t{1} << 16 | input_decoder::extra_units, u'\0');
    bool valid = true;
    const bool read = read_blocks(path, [&](std::span<const unsigned char> block) {
        valid = decoder.decode(block, units.data()).valid;
        return valid;
    });
    // Without the boundary test, a file that ends inside a multi-byte character would pass as
    // valid.
    return read && valid && decoder.at_boundary();
}

std::string hint(const std::string& path, const input_reading& reading) {
    if (is_utf16(reading.mark)) return "";
    const bool windows = native_path_style == path_style::windows;
    // The file is read through again only when it was not already taken as UTF-8.
    if (reading.enc->kind != encoding_kind::utf8 && is_valid_utf8(path))
        return windows ? "; the file is valid UTF-8: save it as UTF-8 with a byte-order mark "
                         "(UTF-8 with BOM), which selects UTF-8 whatever the code page"
                       : "; the file is valid UTF-8: run with LC_ALL=C.UTF-8";
    // Without a mark UTF-8 was only the environment's choice, which may be wrong; a mark in the
    // file is not doubted.
    if (reading.enc->kind == encoding_kind::utf8 && reading.mark == byte_order_mark::none)
        return windows ? "; the file may be saved in a code page: save it in the ANSI code page "
                         "or as UTF-8 with a byte-order mark"
                       : "; the file may be saved in a code page: name it, for example "
                         "LC_ALL=ru_RU.CP1251, or convert the file to UTF-8";
    return "";
}

}  // namespace

std::string describe_encoding(const input_reading& reading) {
    std::string text(reading.enc->name);
    // Marks are tested before the origin, because the locale fields can be filled in even when the
    // mark decided. For UTF-16 the name in `enc` is not used, since it names the encoding of the
    // converted text.
    if (reading.mark == byte_order_mark::utf16le) return "UTF-16LE (the file's byte-order mark)";
    if (reading.mark == byte_order_mark::utf16be) return "UTF-16BE (the file's byte-order mark)";
    if (reading.mark == byte_order_mark::utf8) return text + " (the file's byte-order mark)";
    if (reading.origin.empty()) return text + " (the C locale: none of LC_ALL, LC_CTYPE, LANG is set)";
    if (reading.origin.starts_with("LC_") || reading.origin == "LANG")
        return text + " (the locale " + reading.origin + "=" + reading.locale_name + ")";
    const std::string_view name = reading.locale_name;
    // The bool serves as the start position, 1 or 0, so ".1252" is shown as "1252" and a name
    // without a leading dot stays whole.
    return text + " (" + reading.origin + " " + std::string(name.substr(name.starts_with('.'))) + ")";
}

diagnostic diagnose_malformed_input(const std::string& path, const input_reading& reading) {
    const std::string read_in = describe_encoding(reading);
    if (path == "-")
        return {path, 0, 0, "standard input holds a byte sequence that is no character of " + read_in};
    // Must match what read_blocks delivers: UTF-8 for a UTF-16 file, otherwise the file's own
    // bytes.
    malformed_finder finder(is_utf16(reading.mark) ? utf8_encoding() : *reading.enc);
    if (!read_blocks(path, [&](std::span<const unsigned char> block) { return finder.feed(block); }))
        return {path, 0, 0, "the input could not be read again to find the malformed sequence"};
    const auto malformed = finder.finish();
    // The first reading failed but this one found nothing, so the contents must differ between the
    // two.
    if (!malformed)
        return {path, 0, 0, "the input changed while it was read: run again"};
    std::string text;
    // Two bytes for the mark, then two for each unit before the bad one: after 5 good units the
    // offset is 2 + 2 * 5 = 12.
    if (is_utf16(reading.mark)) {
        // The converted text counts units where the file holds two bytes each.
        text = "byte offset " + std::to_string(2 + 2 * malformed->units) +
               ": a UTF-16 unit without its pair (a lone surrogate) or an odd last byte, in " + read_in;
    } else {
        text = "byte offset " + std::to_string(malformed->offset) + ": ";
        const bool one = malformed->bytes.size() == 1;
        // An incomplete character at the end of the file is worded apart, as its bytes may be
        // right and only the rest lacking.
        if (malformed->cut_short)
            text += "the file ends inside a character (" + std::string(one ? "byte " : "bytes ") +
                    hex_bytes(malformed->bytes) + ") of ";
        else
            text += (one ? "the byte " : "the bytes ") + hex_bytes(malformed->bytes) +
                    (one ? " is no character of " : " are no character of ");
        text += read_in;
    }
    return {path, malformed->line, malformed->column, text + hint(path, reading)};
}

}  // namespace xlatsrc
