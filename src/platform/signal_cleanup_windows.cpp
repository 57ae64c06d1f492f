#include "platform/signal_cleanup.hpp"

#include <filesystem>
#include <system_error>

namespace xlatsrc::platform {

void remove_tree(const char* path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

// A console's Ctrl+C ends the compiler, which the launcher outlives (see
// run_compiler); nothing else is caught.
void remove_on_signal(const std::string&) {}

void stop_removing_on_signal() {}

}  // namespace xlatsrc::platform
