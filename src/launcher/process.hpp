// The operating-system calls of the launcher: running the compiler with its
// standard error read back, and what the process knows of itself.
#pragma once

#include <optional>
#include <string>
#include <vector>


namespace xlatsrc {

struct compiler_run {
    int status;            // the exit status, or 128 + the signal that ended it
    std::string errors;    // what it wrote on standard error
};

// Runs `args` (args[0] looked up on PATH) with the launcher's environment,
// standard input and output; nothing, with `failure` set to the system's
// reason, when it cannot be started. An interrupt or termination meant for
// the compile ends the compiler; the launcher lives on to clean up.
std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, std::string& failure);

// Whether standard error is a terminal that shows colour.
bool errors_go_to_colour_terminal();

// A new private directory for the mirror tree: `name` in the user's own
// directory of the system's temporary directory, the same for the same
// compile each time, so that a compiler cache behind the launcher sees the
// same paths (ccache hashes them); a directory of a unique name where that
// one is taken (by the same compile running at once, or left by one that
// was killed). Nothing when none can be made.
std::optional<std::string> make_mirror_directory(const std::string& name);

unsigned long process_id();

}  // namespace xlatsrc
