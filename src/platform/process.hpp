// Running a compiler for the launcher with its standard error read back,
// and what the process knows of itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc::platform {

struct compiler_run {
    int status;  // the exit status, or 128 + the signal that ended it
};

// Receives what the compiler writes on standard error, a piece at a time.
using error_reader = std::function<void(std::string_view)>;

// Runs `args` (args[0] looked up on PATH) with the launcher's environment,
// standard input and output, passing its standard error to `errors` as it
// comes, up to the compiler's exit (what a process it left behind writes
// later is not waited for); nothing, with `failure` set to the system's
// reason, when it cannot be started. An interrupt or termination meant for
// the compile ends the compiler; the launcher lives on to clean up.
std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, const error_reader& errors,
                                         std::string& failure);

// Text held in an unnamed temporary file of the system's temporary
// directory until it is copied to standard error, so that memory stays
// bounded however much a compiler writes; held in memory from where such a
// file cannot be had or written.
class error_spool {
public:
    error_spool();
    error_spool(const error_spool&) = delete;
    error_spool& operator=(const error_spool&) = delete;
    ~error_spool();

    void write(std::string_view text);
    // Copies everything held to standard error, in order; once.
    void copy_to_errors();

private:
    std::intptr_t file_;
    std::string memory_;
};

// Whether standard error is a terminal that shows colour.
bool errors_go_to_colour_terminal();

unsigned long process_id();

}  // namespace xlatsrc::platform
