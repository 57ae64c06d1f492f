/*
 * Writes the bytes as held; the encoding parameter is unnamed because nothing here depends on it.
 */
#include "platform/console.hpp"

namespace xlatsrc::platform {

void write_console_line(std::FILE* console, std::string_view line, pipe_encoding) {
    std::fwrite(line.data(), 1, line.size(), console);
    std::fputc('\n', console);
    std::fflush(console);
}

}  // namespace xlatsrc::platform
