// What a compiler's command line says that the launcher must know: which
// arguments are the user's sources, where the preprocessor looks for
// headers, where the dependency file goes, how the compiler counts columns.
// The command is read through the option table (compiler_options.hpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace xlatsrc {

enum class compiler_family { gcc, clang };

// A path inside one argument: args[index] from `offset` on ("-includea.h"
// has its path at offset 8, a separate "a.h" at 0).
struct path_argument {
    std::size_t index;
    std::size_t offset;
};

// The chains of directories that the preprocessor searches: quoted names
// in the quote chain and then the angle chain, which runs -I, CPATH,
// -isystem, C_INCLUDE_PATH (or its kin), the compiler's own, -idirafter.
enum class search_kind { quote, angle, system, after };

// The option that searches a directory in the chain of `kind`.
const char* search_option(search_kind kind);

// A directory that the preprocessor searches, as it reads the path.
struct search_dir {
    std::string path;
    search_kind kind;
    // The words of args that name it (the option, and the path where it is
    // separate); nothing for a directory from the environment.
    std::optional<std::size_t> first_word;
    std::size_t words = 0;
};

// The environment's lists of search directories, as the compiler reads them:
// CPATH as -I after the command's, the list of the sources' language as
// -isystem after the command's.
struct include_environment {
    std::string cpath;
    std::string c_include_path;
    std::string cplus_include_path;
    std::string objc_include_path;
    char separator = ':';
};

struct compile_command {
    std::vector<std::string> args;  // the whole command, launchers in front included, response files read
    std::size_t compiler = 0;       // the compiler's own word in args
    compiler_family family = compiler_family::gcc;
    bool known_compiler = false;  // GCC or Clang by name, which take the launcher's own options
    bool cplusplus = false;       // the sources are C++ (or Objective-C++)
    bool objective = false;       // the sources are Objective-C (or Objective-C++)
    std::vector<std::size_t> sources;          // C and C++ sources, as words of args
    std::vector<search_dir> search_dirs;       // in the command's order, then the environment's
    std::vector<path_argument> forced_includes;  // the files of -include and -imacros
    std::vector<std::string> macro_headers;    // header names that -D gives a macro ("\"a.h\"", "<a.h>")
    std::optional<std::string> output;         // -o
    std::optional<std::string> dependency_file;  // -MF, or -Wp,-MD's
    bool writes_dependencies = false;          // -MD or -MMD
    bool phony_targets = false;                // -MP
    bool compile_only = false;                 // -c, -S or -E
    bool colour_chosen = false;                // the user decides on colour
    bool byte_columns = false;                 // columns counted in bytes
    unsigned tab_stop = 8;
    unsigned column_origin = 1;
    std::optional<std::string> too_hard;       // an option the launcher cannot honour, with why
    // The compiler's own directories, as it lists them (the launcher asks it,
    // compiler_directories.hpp): searched after -isystem's, before -idirafter's.
    std::vector<std::string> builtin_dirs;
};

// Reads `args` (COMPILER ARG..., possibly behind other launchers such as
// ccache), with the response files it names read in; `environment` gives
// the search directories that the compiler takes from its environment. A
// compiler named neither gcc nor clang is taken to print as GCC.
compile_command read_compile_command(std::vector<std::string> args, const include_environment& environment = {});

// The directories of the quote chain (searched for a quoted name after the
// including file's own), or the angle chain (searched then for both kinds),
// in the compiler's order.
std::vector<std::string> search_chain(const compile_command& command, bool quoted);

// The real path of the program that `program` names: looked up on PATH
// where it is a bare name, its symbolic links followed; nothing where
// there is none.
std::optional<std::string> program_file(const std::string& program);

// The family of the compiler that `program` names, looked up on PATH and
// through its symbolic links; nothing for a program named neither.
std::optional<compiler_family> family_of(const std::string& program);

}  // namespace xlatsrc
