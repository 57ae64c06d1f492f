// The build rule: nothing to do when the output is not older than the input.
#pragma once

#include <string>

#include "driver/platform.hpp"

namespace xlatsrc {

// True when both files exist, the output is a regular file (a directory, a
// FIFO or a device is never up to date) and its modification time is the
// same as or later than the input's, compared at full resolution.
inline bool is_up_to_date(const std::string& input_path, const std::string& output_path) {
    const auto input_time = platform::modification_time(input_path);
    if (!input_time) return false;
    const auto output_time = platform::modification_time(output_path);
    return output_time && *output_time >= *input_time && platform::is_regular_file(output_path);
}

}  // namespace xlatsrc
