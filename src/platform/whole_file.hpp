// A whole file read into memory, within a bound, through the platform's
// own reads (so that on Windows any name works, whatever the ANSI code page).
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace xlatsrc::platform {

struct whole_file {
    bool read = false;  // false: it could not be opened or read, or is too large
    bool too_large = false;
    std::string bytes;
    std::string reason;  // why it could not be read (last_error_text's), unless too large
};

// The bytes of the file at `path`, refusing one of more than `bound` bytes
// (a device without end, such as /dev/zero, so); a read that fails (a
// directory) is no empty file.
whole_file read_whole_file(const std::string& path, std::size_t bound = std::numeric_limits<std::size_t>::max());

}  // namespace xlatsrc::platform
