/*
 * Reads a definition source whole and turns it into UTF-16 units once, in the constructor;
 * read_line then walks those units by position_ and hands out views into them. Errors come at two
 * moments. A failed read, a source over the limit or a lack of memory throws from the constructor,
 * while invalid UTF-8 is only recorded there and throws when read_line reaches the end of the
 * decoded units. Complete lines before the bad bytes can therefore still be read.
 */
#include "tables/definition_stream.hpp"

#include <new>
#include <optional>
#include <span>
#include <utility>
#include <stdexcept>

#include "text/decoder.hpp"
#include "text/located_error.hpp"
#include "text/malformed_text.hpp"

namespace xlatsrc {

namespace {

// Bytes shorter than the mark compare unequal, since compare cuts the length to what is there, so
// an empty file needs no check of its own.
bool starts_with(const std::string& bytes, std::string_view mark) {
    return bytes.compare(0, mark.size(), mark) == 0;
}

// Recognises the encoding and says how many leading bytes to skip.
std::pair<definition_encoding, std::size_t> recognise(const std::string& bytes) {
    if (starts_with(bytes, "\xFF\xFE")) return {definition_encoding::utf16le, 2};
    if (starts_with(bytes, "\xFE\xFF")) return {definition_encoding::utf16be, 2};
    if (starts_with(bytes, "\xEF\xBB\xBF")) return {definition_encoding::utf8, 3};
    // Without a mark, text holding a zero byte is taken for UTF-16LE whose
    // first two bytes are a mark; anything else is UTF-8.
    if (bytes.find('\0') != std::string::npos) return {definition_encoding::utf16le, 2};
    return {definition_encoding::utf8, 0};
}

std::u16string utf16_units(std::string_view bytes, bool little_endian) {
    std::u16string units(bytes.size() / 2, u'\0');  // an odd last byte is dropped
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Both bytes were made unsigned so that one of 0x80 or more cannot spread its sign over
        // the other. Little-endian 35 04 gives 0x04 << 8 | 0x35 = 0x0435.
        units[i] = static_cast<char16_t>(little_endian ? second << 8 | first : first << 8 | second);
    }
    return units;
}

// A source that counts the bytes it has served.
class counted_source final : public byte_source {
public:
    explicit counted_source(byte_source& source) : source_(source) {}
    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        const auto count = source_.read(buffer);
        if (count) served += *count;
        return count;
    }
    std::uint64_t served = 0;

private:
    byte_source& source_;
};

}  // namespace

std::string larger_than_text(std::uint64_t limit) {
    static constexpr std::pair<std::uint64_t, const char*> units[] = {
        {std::uint64_t{1} << 30, " GiB"}, {std::uint64_t{1} << 20, " MiB"}, {std::uint64_t{1} << 10, " KiB"}};
    // The largest unit that divides the limit exactly is used: 1.5 MiB reads "1536 KiB", and 1536
    // stays in bytes. The first test keeps a limit of 0, which every size divides, from reading "0
    // GiB".
    for (const auto& [size, name] : units)
        if (limit >= size && limit % size == 0) return "the file is larger than " + std::to_string(limit / size) + name;
    return "the file is larger than " + std::to_string(limit) + " bytes";
}

// The handler belongs to the whole constructor, so running out of memory while reading, converting
// or decoding ends in the same error.
definition_stream::definition_stream(byte_source& file, std::uint64_t limit) try {
    counted_source counted(file);
    // No result means a failed read or too many bytes; the count served tells which, and a reason
    // is given only for the latter.
    const auto bytes = read_all(counted, limit);
    // read_all gives up on the block that would pass the limit, once served.
    if (!bytes) throw definition_read_error(counted.served > limit ? larger_than_text(limit) : "");
    const auto [format, skip] = recognise(*bytes);
    format_ = format;
    // substr throws when its start lies past the end. A file of a single zero byte is taken for
    // UTF-16LE with 2 bytes to skip, so the skip is cut to 1.
    const std::string_view text = std::string_view(*bytes).substr(std::min(skip, bytes->size()));
    if (format != definition_encoding::utf8) {
        units_ = utf16_units(text, format == definition_encoding::utf16le);
        return;
    }
    units_.resize(text.size() + input_decoder::extra_units);
    input_decoder decoder(utf8_encoding());
    const auto result = decoder.decode(
        {reinterpret_cast<const unsigned char*>(text.data()), text.size()}, units_.data());
    units_.resize(result.units);
    valid_ = result.valid && decoder.at_boundary();
    // The bytes to quote are looked for in a second pass, which a valid file never pays for.
    if (!valid_) {
        malformed_finder finder(utf8_encoding());
        finder.feed({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
        if (const auto malformed = finder.finish()) invalid_bytes_ = malformed->bytes;
    }
} catch (const std::bad_alloc&) {
    throw definition_read_error("the file is larger than the memory left to hold it");
}

// Counts the places where a line's text starts, without moving the stream. From the start of
// "a\r\n\nbc" the result is 2: the breaks add nothing, and the last line counts without one.
std::size_t definition_stream::filled_lines_left() const {
    std::size_t count = 0;
    bool in_line = false;
    for (std::size_t i = position_; i < units_.size(); ++i) {
        const bool line_break = units_[i] == u'\r' || units_[i] == u'\n';
        if (!line_break && !in_line) ++count;
        in_line = !line_break;
    }
    return count;
}

std::u16string_view definition_stream::read_line() {
    const std::size_t size = units_.size();
    const std::size_t start = position_;
    std::size_t end = start;
    while (end < size && units_[end] != u'\r' && units_[end] != u'\n') ++end;
    const std::u16string_view line(units_.data() + start, end - start);
    ++line_number_;
    // With invalid text at_end() stays false even here, so a loop that reads until at_end() calls
    // once more and meets the error instead of stopping quietly.
    if (end == size) {
        position_ = size;
        line_break_ = {};
        if (!valid_)
            throw located_error("Invalid definition file",
                                {invalid_bytes_.size() == 1
                                     ? to_translate("invalid UTF-8 (byte {1}): save the definition file as UTF-8 "
                                                    "or UTF-16")
                                     : to_translate("invalid UTF-8 (bytes {1}): save the definition file as UTF-8 "
                                                    "or UTF-16"),
                                 {message_text::verbatim(hex_bytes(invalid_bytes_))}},
                                line_number_, line.size() + 1);
        return line;
    }
    position_ = end + 1;
    // Only an LF directly after the CR joins it. CR CR LF is thus a line ended by "\r" and then an
    // empty one ended by "\r\n", the pattern fail_missing_value looks for.
    if (units_[end] == u'\r' && position_ < size && units_[position_] == u'\n') ++position_;
    line_break_ = std::u16string_view(units_).substr(end, position_ - end);
    return line;
}

definition_stream& read_wide_line(definition_stream& stream, std::u16string& line) {
    line = stream.read_line();
    return stream;
}

}  // namespace xlatsrc
