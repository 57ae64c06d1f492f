// The build rule: nothing to do when the output is not older than the input
// and the definition file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/platform.hpp"

namespace xlatsrc {

// The modification time of a regular file; nothing for anything else (a
// pipe, a FIFO, a device, a directory), whose times say nothing of its data.
inline std::optional<platform::file_time> regular_file_time(const std::string& path) {
    const auto time = platform::modification_time(path);
    if (!time || !platform::is_regular_file(path)) return std::nullopt;
    return time;
}

// True when the input and the output are regular files and the output's
// modification time is the same as or later than the input's and, when
// `definition` names the definition file the run would use, the definition
// file's, compared at full resolution; or when both are one file. "-"
// (standard input or output) never is up to date.
inline bool is_up_to_date(const std::string& input_path, const std::string& output_path,
                          const std::optional<std::string>& definition = std::nullopt) {
    if (input_path == "-" || output_path == "-") return false;
    const auto input_time = regular_file_time(input_path);
    if (!input_time) return false;
    const auto output_time = regular_file_time(output_path);
    if (!output_time || *output_time < *input_time) return false;
    // An output that is the input itself is never replaced by its translation.
    std::error_code error;
    if (!definition || std::filesystem::equivalent(input_path, output_path, error)) return true;
    const auto definition_time = platform::modification_time(*definition);
    return !definition_time || *output_time >= *definition_time;
}

}  // namespace xlatsrc
