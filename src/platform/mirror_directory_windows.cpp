#include "platform/mirror_directory.hpp"

#include <windows.h>

#include <stdexcept>

#include "platform/platform.hpp"
#include "platform/signal_cleanup.hpp"

namespace xlatsrc::platform {

namespace {

// How long a mirror that no run holds must have been left before a later
// run takes it for abandoned.
constexpr ULONGLONG abandoned_after_100ns = 60ull * 10'000'000ull;

// A run holds the mirror `path` by keeping `path.lock` open with no sharing,
// a file that goes when it is closed: also when the run is killed, so that a
// mirror whose lock cannot be had is some living run's.
HANDLE hold(const std::wstring& path) {
    return CreateFileW((path + L".lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

ULONGLONG as_number(FILETIME time) { return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime; }

// Removes the mirrors in `own` that no run holds and that have not changed
// for a minute: killed runs left them.
void remove_abandoned(const std::wstring& own) {
    WIN32_FIND_DATAW entry;
    const HANDLE listing = FindFirstFileW((own + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    FILETIME now_time;
    GetSystemTimeAsFileTime(&now_time);
    const ULONGLONG now = as_number(now_time);
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
            now - as_number(entry.ftLastWriteTime) < abandoned_after_100ns)
            continue;
        const std::wstring path = own + L"\\" + name;
        const HANDLE lock = hold(path);
        if (lock == INVALID_HANDLE_VALUE) continue;
        remove_tree(from_wide(path).c_str());
        CloseHandle(lock);
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

// The mirror `path`, held and made new (what a killed run left there
// removed first); nothing when another run holds it or it cannot be made.
HANDLE make_held(const std::wstring& path) {
    const HANDLE lock = hold(path);
    if (lock == INVALID_HANDLE_VALUE) return lock;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) remove_tree(from_wide(path).c_str());
    if (CreateDirectoryW(path.c_str(), nullptr)) return lock;
    CloseHandle(lock);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

mirror_directory::mirror_directory(const std::string& name) : lock_(0) {
    // The temporary directory of a Windows user is their own.
    std::wstring temporary(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data());
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("cannot find the temporary directory");
    temporary.resize(length);
    const std::wstring own = temporary + L"xlatsrc-cc";
    CreateDirectoryW(own.c_str(), nullptr);
    remove_abandoned(own);
    const std::wstring stable = own + L"\\" + to_wide(name);
    std::wstring path = stable;
    HANDLE lock = make_held(path);
    // Held by a run of the same compile: a directory of a unique name.
    for (unsigned attempt = 0; lock == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        path = stable + L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt);
        lock = make_held(path);
    }
    if (lock == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create a directory for the translated files in " + from_wide(own));
    path_ = from_wide(path);
    lock_ = reinterpret_cast<std::intptr_t>(lock);
    remove_on_signal(path_);
}

mirror_directory::~mirror_directory() {
    remove_tree(path_.c_str());
    stop_removing_on_signal();
    CloseHandle(reinterpret_cast<HANDLE>(lock_));
}

}  // namespace xlatsrc::platform
