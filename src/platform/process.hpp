// Running a compiler for the launcher with its standard error read back, a
// program that talks through pipes (the language server's clangd), and what
// the process knows of itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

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
// the compile ends the compiler; the launcher lives on to clean up. The
// variables that `unset` names are left out of the compiler's environment.
std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, const error_reader& errors,
                                         std::string& failure, const std::vector<std::string>& unset = {});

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

// A program running with a pipe to its standard input and one from its
// standard output; its standard error is ours. Killed and reaped when
// destroyed.
class piped_process {
public:
    // Starts `args` (args[0] looked up on PATH) with `environment` ("NAME=value"
    // each; nothing: ours); throws std::runtime_error with the system's reason.
    explicit piped_process(const std::vector<std::string>& args,
                           const std::optional<std::vector<std::string>>& environment = std::nullopt);
    piped_process(const piped_process&) = delete;
    piped_process& operator=(const piped_process&) = delete;
    ~piped_process();

    // Writes all of `bytes`; false when the program reads no more.
    bool write(std::string_view bytes);
    // Where the program's output is read (read_some, wait_readable).
    native_file output() const { return output_; }
    long id() const { return id_; }
    // Closes its standard input, waits at most `timeout_ms` for it to exit,
    // then kills it; its exit status, or 128 + the signal that ended it.
    int finish(int timeout_ms);

private:
    long id_ = -1;
    native_file input_ = -1;
    native_file output_ = -1;
    bool reaped_ = false;
};

// The index of the first of `sources` (standard input, a pipe) that has
// something to read, or has ended, within `timeout_ms` (-1: no limit); -1
// when none has.
int wait_readable(const std::vector<native_file>& sources, int timeout_ms);

// A write to a pipe that nobody reads fails instead of ending the process.
void ignore_broken_pipes();

}  // namespace xlatsrc::platform
