// The directories in which a compiler looks for headers of its own, as it
// lists them itself (`CC -xc -E -v`), asked once per compiler file and
// kept in the user's cache, so that a compile after the first costs a look
// at the compiler's file and the reading of one small file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc {

// The directories of the "#include <...> search starts here:" list in a
// compiler's verbose output (GCC's and Clang's -v), in its order.
std::vector<std::string> listed_search_dirs(std::string_view verbose_output);

// Where the launcher keeps what it learns about compilers: XDG_CACHE_HOME's
// xlatsrc, else ~/.cache/xlatsrc; LOCALAPPDATA's on Windows; nothing where
// the environment names none of them.
std::optional<std::string> cache_directory();

// What one compiler file is, for the cache: its real path, size and
// modification time; nothing where it cannot be found.
std::optional<std::string> compiler_identity(const std::string& program_file);

// The built-in directories of `compiler` (args[0] of a command) for C, or
// C++ where `cplusplus`: read from `cache` (a directory; none: not kept)
// where it holds them for this compiler file, else asked of the compiler
// without the include variables of the environment, and kept there,
// written in one step. A cache file that cannot be read as written is
// asked again and rewritten. Empty where the compiler lists none.
std::vector<std::string> compiler_directories(const std::string& compiler, bool cplusplus,
                                              const std::optional<std::string>& cache);

}  // namespace xlatsrc
