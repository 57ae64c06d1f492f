/*
 * Runs the compiler as a child process on Windows, and keeps error text aside until it is wanted.
 * run_compiler hands what the child writes to standard error to a callback as it arrives, and
 * returns the exit status once the pipe has ended and the process is gone. error_spool gathers
 * text in a temporary file, moving to memory when the file fails, and later copies both to
 * standard error in that order. The piped_process members are stubs.
 */
#include "platform/process.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "platform/platform.hpp"
#include "platform/windows_command_line.hpp"

namespace xlatsrc::platform {

namespace {

// The process's environment block without the variables that `unset` names.
std::wstring environment_without(const std::vector<std::string>& unset) {
    std::wstring block;
    wchar_t* const strings = GetEnvironmentStringsW();
    // The block is a run of null-terminated strings ended by an empty one, so wcslen plus one
    // lands on the next entry.
    for (const wchar_t* entry = strings; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text = entry;
        // A name may begin with '=' ("=C:", the current directory of a drive).
        const std::string name = from_wide(text.substr(0, text.find(L'=', 1)));
        // Compared without regard to case, as Windows treats variable names: unsetting "PATH"
        // drops "Path".
        const bool dropped = std::any_of(unset.begin(), unset.end(),
                                         [&](const std::string& other) { return _stricmp(other.c_str(), name.c_str()) == 0; });
        if (!dropped) block.append(text).push_back(L'\0');
    }
    if (strings != nullptr) FreeEnvironmentStringsW(strings);
    block.push_back(L'\0');
    return block;
}

}  // namespace

std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, const error_reader& errors,
                                         std::string& failure, const std::vector<std::string>& unset) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
        failure = last_error_text();
        return std::nullopt;
    }
    // Both ends of the pipe are created inheritable; the child should get only the one it writes
    // to.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    // Through the "W" call: every argument whole, whatever the ANSI code page lacks.
    std::wstring command_line = to_wide(windows_command_line(args));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    std::wstring environment;
    if (!unset.empty()) environment = environment_without(unset);
    // CreateProcessW may write into the command line, so it gets a mutable buffer. With nothing to
    // unset, the null block lets the child inherit this process's environment.
    const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                                        unset.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                                        unset.empty() ? nullptr : environment.data(), nullptr, &startup, &process);
    // Read before the CloseHandle calls, which could replace the thread's last error.
    if (!started) failure = last_error_text();
    // The child holds its own copy. While this one stayed open, the read loop below would never
    // see the pipe's end.
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        return std::nullopt;
    }
    char buffer[1 << 14];
    DWORD count = 0;
    // Drained before waiting: a child blocked on a full pipe would never exit, and the wait would
    // never return.
    while (ReadFile(read_end, buffer, sizeof buffer, &count, nullptr) && count > 0)
        errors(std::string_view(buffer, count));
    CloseHandle(read_end);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return compiler_run{static_cast<int>(status)};
}

namespace {

// A file of the user's temporary directory that goes when it is closed.
HANDLE unnamed_temporary() {
    wchar_t directory[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, directory);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(directory, L"xcc", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    // GetTempFileNameW, given 0, has already created the file, so this opens over it; the file
    // lasts as long as this handle.
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

HANDLE handle_of(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

error_spool::error_spool() : file_(reinterpret_cast<std::intptr_t>(unnamed_temporary())) {}

error_spool::~error_spool() {
    if (handle_of(file_) != INVALID_HANDLE_VALUE) CloseHandle(handle_of(file_));
}

void error_spool::write(std::string_view text) {
    // Once a write has failed, the rest is held in memory, after the file's part.
    while (handle_of(file_) != INVALID_HANDLE_VALUE && memory_.empty() && !text.empty()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so text goes in pieces of at most 1 MiB; a partial write
        // just moves the start on.
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
        if (!WriteFile(handle_of(file_), text.data(), size, &written, nullptr) || written == 0) break;
        text.remove_prefix(written);
    }
    memory_ += text;
}

void error_spool::copy_to_errors() {
    // Writing left the file pointer at the end, so it goes back to the start before reading.
    if (handle_of(file_) != INVALID_HANDLE_VALUE &&
        SetFilePointer(handle_of(file_), 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER) {
        char buffer[1 << 16];
        DWORD count = 0;
        while (ReadFile(handle_of(file_), buffer, sizeof buffer, &count, nullptr) && count > 0)
            std::fwrite(buffer, 1, count, stderr);
    }
    std::fwrite(memory_.data(), 1, memory_.size(), stderr);
    std::fflush(stderr);
    memory_.clear();
}

bool errors_go_to_colour_terminal() { return false; }

unsigned long process_id() { return GetCurrentProcessId(); }

// The language server is not built for Windows yet: what it needs from the
// system only compiles here.
piped_process::piped_process(const std::vector<std::string>&, const std::optional<std::vector<std::string>>&) {
    throw std::runtime_error("not supported on Windows");
}

piped_process::~piped_process() = default;

bool piped_process::write(std::string_view) { return false; }

int piped_process::finish(int) { return 0; }

int wait_readable(const std::vector<native_file>&, int) { return -1; }

void ignore_broken_pipes() {}

}  // namespace xlatsrc::platform
