// Arguments passed to GCC or Clang through a response file (@FILE): those
// the launcher writes where a command line would be too long for the
// system, and those a build hands the compiler.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

// Whether `args` come near the size the system allows a command line (the
// limit on Linux is 2 MiB for the arguments and environment together).
bool exceeds_command_line(const std::vector<std::string>& args);

// `args` as GCC and Clang read them from a response file: one a line, each
// blank, quote and backslash escaped by a backslash, an empty one as "".
std::string response_file_text(std::span<const std::string> args);

// The arguments in a response file's `text` as GCC reads them: separated by
// white space, a backslash escaping the character after it, quotes (single
// or double) holding white space.
std::vector<std::string> response_file_words(std::string_view text);

// `args` with each "@FILE" from args[from] on replaced by the arguments in
// FILE, and those in turn; an @FILE that cannot be read stays as it is, as
// GCC leaves it. Throws std::runtime_error on files that name each other
// without end.
std::vector<std::string> expand_response_files(std::vector<std::string> args, std::size_t from);

}  // namespace xlatsrc
