// The page's module: no signal ends it, so a tree is only ever removed when asked.
#include "platform/signal_cleanup.hpp"

#include <filesystem>
#include <system_error>

namespace xlatsrc::platform {

void remove_tree(const char* path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void remove_on_signal(const std::string&) {}

void stop_removing_on_signal() {}

}  // namespace xlatsrc::platform
