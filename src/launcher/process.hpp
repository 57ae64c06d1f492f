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

unsigned long process_id();

}  // namespace xlatsrc
