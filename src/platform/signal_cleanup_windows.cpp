#include "platform/signal_cleanup.hpp"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/platform.hpp"

namespace xlatsrc::platform {

namespace {

// The tree that a console event removes, set before `armed` is.
std::wstring tree_to_remove;
std::atomic<bool> armed{false};

// Ctrl+C, Ctrl+Break and the console's closing reach the compiler too, which
// ends and lets go of the files it had open in the tree: the tree is removed
// as soon as it can be, then the event ends this process as it would have.
BOOL WINAPI on_console_event(DWORD) {
    if (!armed.load()) return FALSE;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(tree_to_remove, error);
        if (!std::filesystem::exists(tree_to_remove, error) && !error) break;
        Sleep(20);
    }
    return FALSE;
}

}  // namespace

void remove_tree(const char* path) {
    std::error_code error;
    std::filesystem::remove_all(filesystem_path(path), error);
}

void remove_on_signal(const std::string& path) {
    armed.store(false);
    tree_to_remove = to_wide(path);
    armed.store(true);
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void stop_removing_on_signal() {
    armed.store(false);
    SetConsoleCtrlHandler(on_console_event, FALSE);
}

}  // namespace xlatsrc::platform
