// What a compiler's command line says that the launcher must know: which
// arguments are the user's sources and include directories, where the
// dependency file goes, how the compiler counts columns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace xlatsrc {

enum class compiler_family { gcc, clang };

// A path inside one argument: args[index] from `offset` on ("-Iinc" has
// its path at offset 2, a separate "inc" at 0).
struct path_argument {
    std::size_t index;
    std::size_t offset;
};

struct compile_command {
    std::vector<std::string> args;  // the whole command, launchers in front included
    std::size_t compiler = 0;       // the compiler's own word in args
    compiler_family family = compiler_family::gcc;
    bool known_compiler = false;  // GCC or Clang by name, which take the launcher's own options
    std::vector<std::size_t> sources;          // C and C++ sources, as words of args
    std::vector<path_argument> include_dirs;   // -I, in order
    std::vector<path_argument> quote_dirs;     // -iquote, in order
    std::vector<std::size_t> forced_includes;  // the files of -include and -imacros, as words of args
    std::optional<std::string> output;         // -o
    std::optional<std::string> dependency_file;  // -MF
    bool writes_dependencies = false;          // -MD or -MMD
    bool phony_targets = false;                // -MP
    bool compile_only = false;                 // -c, -S or -E
    bool colour_chosen = false;                // the user decides on colour
    bool byte_columns = false;                 // columns counted in bytes
    unsigned tab_stop = 8;
    unsigned column_origin = 1;
};

// Reads `args` (COMPILER ARG..., possibly behind other launchers such as
// ccache). A compiler named neither gcc nor clang is taken to print as GCC.
compile_command read_compile_command(std::vector<std::string> args);

// The family of the compiler that `program` names, looked up on PATH and
// through its symbolic links; nothing for a program named neither.
std::optional<compiler_family> family_of(const std::string& program);

}  // namespace xlatsrc
