// The platform's file, path and environment calls on Windows. The programs
// hold file names in UTF-8; every call takes them in UTF-16 through the "W"
// functions, so that any name the file system holds works, whatever the ANSI
// code page.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/platform.hpp"
#include "platform/temporary_name.hpp"
#include "text/ascii.hpp"
#include "text/utf8_units.hpp"

namespace xlatsrc::platform {

namespace {

HANDLE handle_of(native_file file) { return reinterpret_cast<HANDLE>(file); }
native_file file_of(HANDLE handle) { return reinterpret_cast<native_file>(handle); }

// Windows takes either slash; "C:name" has its directory in "C:".
std::size_t directory_length(const std::string& path) {
    const auto separator = path.find_last_of("\\/");
    if (separator != std::string::npos) return separator + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// The reserved names that denote a device in any directory and with any
// extension ("NUL", "nul.txt", "C:\\dir\\COM1"), as Win32 resolves paths.
bool is_device_name(std::string_view path) {
    if (path.starts_with("\\\\.\\") || path.starts_with("//./")) return true;  // device namespace
    if (path.ends_with(':')) path.remove_suffix(1);  // "NUL:"
    if (const auto separator = path.find_last_of("\\/:"); separator != std::string_view::npos)
        path.remove_prefix(separator + 1);
    path = path.substr(0, path.find('.'));
    while (path.ends_with(' ')) path.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (iequals(path, device)) return true;
    if (path.size() == 4 && (istarts_with(path, "COM") || istarts_with(path, "LPT")) &&
        path[3] >= '1' && path[3] <= '9')
        return true;
    return false;
}

// Counts of 100 ns since 1601, the unit of every Windows file time.
std::uint64_t ticks_of(const FILETIME& time) {
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

constexpr std::uint64_t ticks_per_second = 10'000'000;

// The final target of `path`'s links as the system follows them (the path
// itself if it has none, or is a device); nothing when it cannot be opened.
std::optional<std::string> final_path(const std::string& path) {
    if (is_device_name(path)) return path;
    // Opening follows every link, and the handle then knows the final file.
    // (wine shows a Unix symbolic link as a plain file, but follows it too.)
    const std::wstring wide_path = to_wide(path);
    const HANDLE handle = CreateFileW(wide_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return path;
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(handle);
    if (length == 0 || length >= target.size()) return path;
    target.resize(length);
    // "\\?\C:\dir\file" is the same file as "C:\dir\file".
    if (target.starts_with(L"\\\\?\\") && target.size() > 6 && target[5] == L':') target.erase(0, 4);
    // A path that is no link keeps its own spelling.
    std::wstring full(MAX_PATH, L'\0');
    const DWORD full_length = GetFullPathNameW(wide_path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (full_length != 0 && full_length < full.size()) {
        full.resize(full_length);
        // Equal as the file system compares names: case folded for every script.
        if (CompareStringOrdinal(full.data(), static_cast<int>(full.size()), target.data(),
                                 static_cast<int>(target.size()), TRUE) == CSTR_EQUAL)
            return path;
    }
    return from_wide(target);
}

std::string resolve_links(const std::string& path) { return final_path(path).value_or(path); }

// `name` cut to at most `most` bytes without splitting a UTF-8 character.
std::string_view utf8_prefix(std::string_view name, std::size_t most) {
    if (name.size() <= most) return name;
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// How much of an output's name the temporary names in `directory_bytes` of
// directory keep: as much as fits in a name, and, but for paths in the
// long-path form, in MAX_PATH, which limits the paths that the file
// functions take (UTF-8 bytes count at least the UTF-16 units they make).
std::size_t kept_name_bytes(const std::string& target, std::size_t directory_bytes) {
    if (target.starts_with("\\\\?\\")) return temporary_name_kept;
    constexpr std::size_t longest_path = MAX_PATH - 1;
    const std::size_t used = directory_bytes + temporary_name_extra;
    return used < longest_path ? std::min(temporary_name_kept, longest_path - used) : 0;
}

// How long a temporary file stays untouched after its last write before a
// run may take it for abandoned.
constexpr std::uint64_t abandoned_after_ticks = 60 * ticks_per_second;

}  // namespace

std::string from_wide(std::wstring_view name) {
    return utf8_of_units(std::u16string(name.begin(), name.end()));
}

std::wstring to_wide(std::string_view name) {
    const std::u16string units = units_of_utf8(name);
    return std::wstring(units.begin(), units.end());
}

std::filesystem::path filesystem_path(std::string_view name) { return to_wide(name); }
std::string held_name(const std::filesystem::path& path) { return from_wide(path.native()); }

std::string base_name(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::optional<file_time> modification_time(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    const std::uint64_t ticks = ticks_of(data.ftLastWriteTime);
    return file_time{static_cast<std::int64_t>(ticks / ticks_per_second),
                     static_cast<std::int64_t>(ticks % ticks_per_second)};
}

native_file open_for_reading(const std::string& path) {
    // A directory opens too (its reads then fail), as it does on POSIX.
    const HANDLE handle = CreateFileW(to_wide(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr);
    return handle == INVALID_HANDLE_VALUE ? no_file : file_of(handle);
}

// A Windows handle takes no standard stream's place: a missing stream is
// a null handle, which the calls on it refuse.
void open_standard_streams() {}

native_file standard_input() { return file_of(GetStdHandle(STD_INPUT_HANDLE)); }
native_file standard_output() { return file_of(GetStdHandle(STD_OUTPUT_HANDLE)); }

std::optional<std::size_t> read_some(native_file file, std::span<unsigned char> buffer) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1U << 30));
    DWORD count = 0;
    if (ReadFile(handle_of(file), buffer.data(), wanted, &count, nullptr)) return count;
    // A pipe whose writer has gone has simply ended.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return std::nullopt;
}

bool write_all(native_file file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD count = 0;
        if (!WriteFile(handle_of(file), bytes.data(), wanted, &count, nullptr) || count == 0)
            return false;
        bytes.remove_prefix(count);
    }
    return true;
}

bool close_file(native_file file) { return CloseHandle(handle_of(file)) != 0; }

std::optional<std::uint64_t> file_size(native_file file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_of(file), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Large pages need a privilege that programs are not given by default.
void prefer_large_pages() {}

std::optional<std::string> resolve_output_path(const std::string& path) {
    const auto target = final_path(path);
    if (!target) {
        // A link whose target the system cannot open (a loop, a link to a
        // missing place) is not replaced by a file of its own.
        const DWORD own = GetFileAttributesW(to_wide(path).c_str());
        if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return std::nullopt;
        return path;
    }
    if (is_device_name(*target)) return target;
    const DWORD attributes = GetFileAttributesW(to_wide(*target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return target;
}

bool is_regular_file(const std::string& path) {
    if (is_device_name(path)) return false;
    const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_special_file(const std::string& path) {
    if (is_device_name(path)) return true;
    const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

native_file open_special_for_writing(const std::string& path) {
    const HANDLE handle = CreateFileW(to_wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? no_file : file_of(handle);
}

std::optional<temporary_file> create_temporary_beside(const std::string& target) {
    const std::size_t directory = directory_length(target);
    const std::string_view kept =
        utf8_prefix(std::string_view(target).substr(directory), kept_name_bytes(target, directory));
    // What Windows keeps of a file besides its data: the new file takes the
    // target's attributes, except read-only, which would forbid writing it.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (const DWORD existing = GetFileAttributesW(to_wide(target).c_str()); existing != INVALID_FILE_ATTRIBUTES)
        if (const DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED))
            attributes = kept;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::uint64_t seed = static_cast<std::uint64_t>(counter.QuadPart) ^
                         static_cast<std::uint64_t>(GetCurrentProcessId()) * 2654435761U;
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005U + 1442695040888963407U;
        std::string path =
            target.substr(0, directory) + temporary_name(kept, static_cast<std::uint32_t>(seed >> 24));
        const HANDLE handle = CreateFileW(to_wide(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                          CREATE_NEW, attributes, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return std::nullopt;
            continue;
        }
        // Doomed until name_temporary: a run that ends before, even killed,
        // leaves nothing behind, as the system deletes the file when it
        // closes the handle. The name stays hidden from the caller meanwhile.
        FILE_DISPOSITION_INFO doomed{TRUE};
        if (SetFileInformationByHandle(handle, FileDispositionInfo, &doomed, sizeof doomed))
            return temporary_file{file_of(handle), std::string()};
        return temporary_file{file_of(handle), std::move(path)};
    }
    return std::nullopt;
}

std::optional<std::string> name_temporary(native_file file, const std::string& target) {
    FILE_DISPOSITION_INFO kept{FALSE};
    if (!SetFileInformationByHandle(handle_of(file), FileDispositionInfo, &kept, sizeof kept))
        return std::nullopt;
    // The file's own name, in the directory as the target names it.
    alignas(FILE_NAME_INFO) char buffer[sizeof(FILE_NAME_INFO) + MAX_PATH * 2 * sizeof(WCHAR)];
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer);
    if (!GetFileInformationByHandleEx(handle_of(file), FileNameInfo, info, sizeof buffer)) return std::nullopt;
    std::wstring_view name(info->FileName, info->FileNameLength / sizeof(WCHAR));
    if (const auto separator = name.find_last_of(L"\\/"); separator != std::wstring_view::npos)
        name.remove_prefix(separator + 1);
    return target.substr(0, directory_length(target)) + from_wide(name);
}

// The attributes that Windows keeps of a file were given at creation, and its
// access comes from its directory.
bool give_final_permissions(native_file, const std::string&) { return true; }

void remove_abandoned_temporaries(const std::string& target) {
    const std::string directory = target.substr(0, directory_length(target));
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(to_wide(directory + ".*.xlatsrc-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now_time;
    GetSystemTimeAsFileTime(&now_time);
    const std::uint64_t now = ticks_of(now_time);
    do {
        const DWORD kinds = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
        const std::string name = from_wide(found.cFileName);
        if (!is_temporary_name(name) || (found.dwFileAttributes & kinds) != 0 ||
            ticks_of(found.ftLastWriteTime) + abandoned_after_ticks > now)
            continue;
        // A run writing it shares it with no one who would delete it: the
        // deletion fails for as long as it is open.
        DeleteFileW(to_wide(directory + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool may_replace(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    // Rights and other processes' sharing modes decide the rest; opening
    // asks both without changing the file.
    const HANDLE handle = CreateFileW(to_wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

bool replace_file(const std::string& from, const std::string& to) {
    return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::string& path) { DeleteFileW(to_wide(path).c_str()); }

namespace {

// `relative` below `root` as a checked UTF-16 path: false for a name that
// would leave `root`.
bool below(const std::string& root, std::string_view relative, std::wstring& path) {
    path = to_wide(root);
    while (!relative.empty()) {
        const std::size_t separator = relative.find_first_of("\\/");
        const std::string_view name = relative.substr(0, separator);
        relative = separator == std::string_view::npos ? std::string_view() : relative.substr(separator + 1);
        if (name.empty() || name == "." || name == ".." || name.find(':') != std::string_view::npos) {
            SetLastError(ERROR_INVALID_NAME);
            return false;
        }
        path.append(1, L'\\').append(to_wide(name));
    }
    return true;
}

bool make_directories(const std::wstring& path, std::size_t from) {
    for (std::size_t at = path.find(L'\\', from); ; at = path.find(L'\\', at + 1)) {
        const std::wstring part = path.substr(0, at);
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        if (at == std::wstring::npos) return true;
    }
}

}  // namespace

bool write_below(const std::string& root, const std::string& relative, std::string_view bytes) {
    std::wstring path;
    if (!below(root, relative, path)) return false;
    const std::size_t root_length = to_wide(root).size();
    const std::size_t last = path.rfind(L'\\');
    if (last > root_length && !make_directories(path.substr(0, last), root_length + 1)) return false;
    const std::wstring temporary = path + L".tmp" + std::to_wstring(GetCurrentProcessId());
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = write_all(file_of(file), bytes);
    written = CloseHandle(file) && written;
    if (written && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    SetLastError(error);
    return false;
}

bool make_directories_below(const std::string& root, const std::string& relative) {
    std::wstring path;
    if (!below(root, relative, path)) return false;
    const std::size_t root_length = to_wide(root).size();
    return path.size() == root_length || make_directories(path, root_length + 1);
}

bool link_below(const std::string&, const std::string&, const std::string&, const std::string&) { return false; }

std::optional<std::string> executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            return resolve_links(from_wide(path));
        }
        path.resize(path.size() * 2);  // cut short: try a larger buffer
    }
}

void write_errors_unchanged() {
    std::fflush(stderr);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

const encoding& file_name_encoding(const encoding&) { return utf8_encoding(); }

locale_environment environment_locale() {
    // A Windows program's default locale is the user's ANSI code page; the
    // OEM code page is the console's.
    std::string name = ".";
    name += std::to_string(GetACP());
    return {std::move(name), GetOEMCP()};
}

std::string environment_locale_origin() { return "the ANSI code page"; }

std::string last_error_text() {
    // Fixed English texts, the same as on POSIX where the cause is the same,
    // whatever the language of the system's own messages.
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "The file is in use by another process";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_WRITE_PROTECT:
        return "Read-only file system";
    case ERROR_INVALID_NAME:
        return "Invalid file name";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "Broken pipe";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "Cannot allocate memory";
    case ERROR_NOT_READY:
        return "The device is not ready";
    default:
        return "system error " + std::to_string(error);
    }
}

}  // namespace xlatsrc::platform
