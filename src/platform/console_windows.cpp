#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <string>

#include "platform/console.hpp"
#include "platform/platform.hpp"

namespace xlatsrc::platform {

namespace {

// The bytes of `text` in the ANSI code page, "?" for each character it
// lacks, rather than a look-alike that the system would choose.
std::string ansi_bytes(std::wstring_view text) {
    if (text.empty()) return {};
    // UTF-8 holds every character, and its conversion takes no such options.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* const lacking = utf8 ? nullptr : "?";
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, lacking, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), length, lacking, nullptr);
    return bytes;
}

}  // namespace

void write_console_line(std::FILE* console, std::string_view line, pipe_encoding piped) {
    std::fflush(console);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(console)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::wstring text = to_wide(line) + L"\r\n";
        std::wstring_view rest = text;
        DWORD written = 0;
        while (!rest.empty() &&
               WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) &&
               written != 0)
            rest.remove_prefix(written);
        return;
    }
    const std::string ansi = piped == pipe_encoding::ansi_code_page ? ansi_bytes(to_wide(line)) : std::string();
    const std::string_view bytes = piped == pipe_encoding::ansi_code_page ? std::string_view(ansi) : line;
    std::fwrite(bytes.data(), 1, bytes.size(), console);
    std::fputc('\n', console);
    std::fflush(console);
}

}  // namespace xlatsrc::platform
