/*
 * Writes the bytes unchanged and flushes, so the line shows at once.
 */
#include "pack/console.hpp"

namespace xlatsrc {

void print_line(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace xlatsrc
