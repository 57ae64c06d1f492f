/*
 * Starts the compiler with CreateProcessA, its standard error going into a pipe that is read until
 * it closes, then waits for the process and returns its exit code. Windows takes one command line
 * instead of an argument array, so the arguments are first quoted and joined with spaces.
 */
#include "launcher/process.hpp"

#include <windows.h>

namespace xlatsrc {

namespace {

// `arg` quoted for a Windows command line as the C runtime splits it again:
// backslashes doubled only before a quote.
std::string quoted(const std::string& arg) {
    // An empty argument must still be quoted, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the last escaping the quote: one becomes
        // three. Before other characters the run is kept as it is.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // A run at the end stands before the closing quote, so it is doubled: `C:\my dir\` becomes
    // `"C:\my dir\\"`.
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

std::string last_error() {
    char message[512];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        GetLastError(), 0, message, sizeof message, nullptr);
    std::string text(message, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
    return text;
}

}  // namespace

std::optional<compiler_run> run_compiler(const std::vector<std::string>& args, std::string& failure) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
        failure = last_error();
        return std::nullopt;
    }
    // Only the write end may be inherited; `inherit` made both ends inheritable.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    std::string command_line;
    for (const std::string& arg : args) {
        if (!command_line.empty()) command_line += ' ';
        command_line += quoted(arg);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The reason is taken before CloseHandle, which could replace the last error.
    if (!started) failure = last_error();
    // While the launcher held its own write end, the reading below would never see the pipe close.
    CloseHandle(write_end);
    if (!started) {
        CloseHandle(read_end);
        return std::nullopt;
    }
    compiler_run run{0, {}};
    char buffer[1 << 14];
    DWORD count = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &count, nullptr) && count > 0) run.errors.append(buffer, count);
    CloseHandle(read_end);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.status = static_cast<int>(status);
    return run;
}

bool errors_go_to_colour_terminal() { return false; }

unsigned long process_id() { return GetCurrentProcessId(); }

}  // namespace xlatsrc
