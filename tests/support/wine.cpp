/*
 * Looks up wine's extra functions by name at run time and wraps them in standard strings and
 * optionals. Where a function is absent, callers get a fallback: the path unchanged, or nothing.
 * Paths pass through the ANSI code page on their way between narrow and wide text, and the buffers
 * wine hands back are freed here on the process heap.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "support/wine.hpp"

namespace xlatsrc::test::wine {

namespace {

// wine's own additions to the Windows API, found at run time so that the
// programs still start on Windows itself.
template <typename function>
function* wine_export(const char* module, const char* name) {
    const HMODULE handle = GetModuleHandleA(module);
    // This finds only modules already loaded and takes no reference, so there is nothing to
    // release.
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<function*>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

using get_version_function = const char*();
using dos_file_name_function = WCHAR*(const char*);
using unix_file_name_function = char*(const WCHAR*);
// Forks and execs on the Unix side; with `wait`, answers the exit status.
using unix_spawn_function = LONG(char* const* argv, int wait);

std::wstring widened(const std::string& text) {
    // The first call only measures. The size is passed without the terminator, so the length does
    // not count one either.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string narrowed(const WCHAR* wide) {
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), length, nullptr, nullptr);
    // With -1 as the input length the terminator is counted: "ab" gives a length of 3, and the cut
    // at the zero leaves 2.
    text.resize(text.find('\0'));
    return text;
}

}  // namespace

bool active() { return wine_export<get_version_function>("ntdll.dll", "wine_get_version") != nullptr; }

std::string windows_path(const std::string& unix_path) {
    const auto convert = wine_export<dos_file_name_function>("kernel32.dll", "wine_get_dos_file_name");
    if (convert == nullptr || !unix_path.starts_with('/')) return unix_path;
    WCHAR* wide = convert(unix_path.c_str());
    if (wide == nullptr) return unix_path;
    // Copied before the buffer is freed on the next line.
    std::string path = narrowed(wide);
    HeapFree(GetProcessHeap(), 0, wide);
    return path;
}

std::optional<std::string> unix_path(const std::string& windows_path) {
    const auto convert = wine_export<unix_file_name_function>("kernel32.dll", "wine_get_unix_file_name");
    if (convert == nullptr) return std::nullopt;
    char* path = convert(widened(windows_path).c_str());
    if (path == nullptr) return std::nullopt;
    std::string result = path;
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

std::optional<int> run_unix_program(const std::vector<std::string>& argv) {
    const auto spawn = wine_export<unix_spawn_function>("ntdll.dll", "__wine_unix_spawnvp");
    if (spawn == nullptr) return std::nullopt;
    // Copied because the function takes pointers to mutable characters, while `argv` is const.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (auto& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const LONG status = spawn(pointers.data(), 1);
    // A negative answer means that no program ran; zero and above is its exit status.
    if (status < 0) return std::nullopt;
    return static_cast<int>(status);
}

}  // namespace xlatsrc::test::wine
