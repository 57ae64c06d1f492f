// The definition file as a stream of UTF-16 units and lines. The file is
// small, so it is read whole; its encoding is recognised from its first bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/byte_io.hpp"

namespace xlatsrc {

enum class definition_encoding { utf16le, utf16be, utf8 };

// The largest definition file read: hundreds of times the largest glossary
// of real use, and far less than the memory its tables would fill. A file
// that goes on past it (a device that never ends) is refused.
inline constexpr std::uint64_t max_definition_bytes = std::uint64_t{1} << 30;

// Why a file of more than `limit` bytes is refused: "the file is larger
// than 1 GiB".
std::string larger_than_text(std::uint64_t limit);

// "Cannot read file.", with the reason where it is the file's own (too large
// to be read) rather than the system's, which the caller has.
class definition_read_error : public std::runtime_error {
public:
    explicit definition_read_error(std::string reason)
        : std::runtime_error("Cannot read file."), reason_(std::move(reason)) {}
    // Empty when a read failed: the system's reason is the file's to tell.
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

class definition_stream {
public:
    // Reads the whole file. Throws definition_read_error when that fails,
    // when the file holds more than `limit` bytes (checked before more are
    // kept) and when memory runs out for it.
    explicit definition_stream(byte_source& file, std::uint64_t limit = max_definition_bytes);

    definition_encoding format() const { return format_; }
    bool at_end() const { return position_ == units_.size() && valid_; }

    // Reads the next line (empty at the end of the file), which stays valid
    // as long as the stream. CR LF, LF and CR each end one line. Throws
    // "Invalid definition file" (a located_error) where the line runs into
    // the point where the file stopped being valid UTF-8.
    std::u16string_view read_line();

    // The number of the line read last, from 1 (0 before the first).
    std::size_t line_number() const { return line_number_; }
    // What ended the line read last: "\r", "\n", "\r\n", or nothing at the end.
    std::u16string_view line_break() const { return line_break_; }

    // How many of the lines left to read are not empty.
    std::size_t filled_lines_left() const;

private:
    definition_encoding format_;
    std::u16string units_;
    std::size_t position_ = 0;
    bool valid_ = true;  // false: units_ ends where the file stopped being valid UTF-8
    std::string invalid_bytes_;  // the first sequence that is no UTF-8, when !valid_
    std::size_t line_number_ = 0;
    std::u16string_view line_break_;
};

// Reads the next line into `line` (replacing it; empty at the end of the file).
// CR LF, LF and CR each end one line. Returns the stream.
definition_stream& read_wide_line(definition_stream& stream, std::u16string& line);

}  // namespace xlatsrc
