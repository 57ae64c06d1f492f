// A run_process call as a file, for the launcher that performs it in a
// process of another ANSI code page (Windows build only).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.hpp"

namespace xlatsrc::test {

struct process_request {
    std::vector<std::string> argv;
    process_options options;  // the environment, working directory and console
};

std::string encode_request(const process_request& request);
std::optional<process_request> decode_request(std::string_view bytes);

// Performs a request in this process's own ANSI code page and console, as
// the launcher does: it was started in those the request needs.
process_result run_request(const process_request& request);

std::string encode_result(const process_result& result);
std::optional<process_result> decode_result(std::string_view bytes);

}  // namespace xlatsrc::test
