// The system's reason for a failed call on a file, as a message gives it.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/platform.hpp"

namespace xlatsrc {

// `reason`, the system's for a failed call on `path`, taken right after it;
// a directory is named as such, which some systems say in other words.
inline std::string failure_reason(const std::string& path, std::string reason) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return "Is a directory";
    return reason;
}

// The same, for the call that failed last.
inline std::string failure_reason(const std::string& path) {
    return failure_reason(path, platform::last_error_text());
}

}  // namespace xlatsrc
