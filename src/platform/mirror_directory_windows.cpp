#include "platform/mirror_directory.hpp"

#include <windows.h>

#include <stdexcept>

#include "platform/signal_cleanup.hpp"

namespace xlatsrc::platform {

mirror_directory::mirror_directory(const std::string& name) : lock_(0) {
    // The temporary directory of a Windows user is their own.
    char temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof temporary, temporary);
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("cannot find the temporary directory");
    std::string own(temporary, length);
    own.append("xlatsrc-cc");
    CreateDirectoryA(own.c_str(), nullptr);
    std::string stable = own;
    stable.append(1, '\\').append(name);
    if (CreateDirectoryA(stable.c_str(), nullptr)) {
        path_ = stable;
        return;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string unique = stable;
        unique.append(1, '.').append(std::to_string(GetCurrentProcessId())).append(1, '.').append(std::to_string(attempt));
        if (CreateDirectoryA(unique.c_str(), nullptr)) {
            path_ = unique;
            return;
        }
    }
    throw std::runtime_error("cannot create a directory for the translated files in " + own);
}

mirror_directory::~mirror_directory() { remove_tree(path_.c_str()); }

}  // namespace xlatsrc::platform
