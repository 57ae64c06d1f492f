// The definition file as a stream of UTF-16 units and lines. The file is
// small, so it is read whole; its encoding is recognised from its first bytes.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_io.hpp"

namespace xlatsrc {

enum class definition_encoding { utf16le, utf16be, utf8 };

class definition_stream {
public:
    // Reads the whole file. Throws "Cannot read file." when that fails.
    explicit definition_stream(byte_source& file);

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
