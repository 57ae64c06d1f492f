// Arguments passed to GCC or Clang through a response file (@FILE) where a
// command line would be too long for the system.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace xlatsrc {

// Whether `args` come near the size the system allows a command line (the
// limit on Linux is 2 MiB for the arguments and environment together).
bool exceeds_command_line(const std::vector<std::string>& args);

// `args` as GCC and Clang read them from a response file: one a line, each
// blank, quote and backslash escaped by a backslash, an empty one as "".
std::string response_file_text(std::span<const std::string> args);

}  // namespace xlatsrc
