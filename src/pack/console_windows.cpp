/*
 * Asks whether the stream is a console: if so, the line goes out in UTF-16 through WriteConsoleW,
 * otherwise as UTF-8 through stdio.
 */
#include "pack/console.hpp"

#include <io.h>
#include <windows.h>

#include <string>

#include "text/utf8_units.hpp"

namespace xlatsrc {

void print_line(std::FILE* stream, std::string_view line) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // WriteConsoleW bypasses the stream's buffer, so text still held there must go out first
        // to keep its order.
        std::fflush(stream);
        const std::u16string units = units_of_utf8(line) + u"\r\n";
        const std::wstring text(units.begin(), units.end());
        std::wstring_view rest = text;
        DWORD written = 0;
        // One call may take only part of the text; a failed call or one that writes nothing ends
        // the loop, which would otherwise never finish.
        while (!rest.empty() &&
               WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) &&
               written != 0)
            rest.remove_prefix(written);
        return;
    }
    // A file or a pipe gets UTF-8, as on every other system.
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace xlatsrc
