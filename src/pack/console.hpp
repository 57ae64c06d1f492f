// The lines xlatsrc-pack prints: UTF-8, so that editors and build tools
// read the names and words of any script; on a Windows console, whose
// bytes would be read in its code page, they are written in UTF-16.
#pragma once

#include <cstdio>
#include <string_view>

namespace xlatsrc {

// Writes `line` and a line end to `stream`, flushed.
void print_line(std::FILE* stream, std::string_view line);

}  // namespace xlatsrc
