/*
 * Gives tests scratch directories, byte-exact file access, settable modification times and the
 * names under which they reach the built program and the source tree. Path text crosses over in
 * utf8_path and utf8_text, which hand it to the platform library; read_file goes the same way to
 * that library's whole-file reader. A directory, write, read or time change that fails surfaces as
 * an exception, so a test stops there instead of going on without its data. Paths compiled in by
 * the build pass through build_path before use.
 */
#include "support/files.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "support/wine.hpp"
#endif

#include "platform/platform.hpp"
#include "platform/whole_file.hpp"

namespace xlatsrc::test {

temp_dir::temp_dir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("xlatsrc-test-" + std::to_string(random()));
        // False means that the name already exists, perhaps made by a test running in parallel, so
        // another number is tried; other errors throw at once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

temp_dir::~temp_dir() {
    // With an error code a failed removal is dropped instead of thrown: an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode keeps Windows from turning each LF into CR LF, so the file holds exactly the
    // bytes given.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
    platform::whole_file file = platform::read_whole_file(utf8_text(path));
    if (!file.read) throw std::runtime_error("cannot read " + path.string() + ": " + file.reason);
    return std::move(file.bytes);
}

void set_modification_time(const std::filesystem::path& path, std::filesystem::file_time_type time) {
#ifdef _WIN32
    // Windows counts 100 ns from 1601.
    constexpr std::int64_t ticks_from_1601_to_1970 = 116'444'736'000'000'000;
    // The file clock's epoch differs between libraries, so the time is first brought to the Unix
    // epoch. One second after it is 1,000,000,000 ns, or 10,000,000 ticks, giving
    // 116,444,736,010,000,000 in all.
    const auto since_1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count() / 100 + ticks_from_1601_to_1970);
    const FILETIME file_time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory as well as a file.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &file_time);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!set) throw std::runtime_error("cannot set the time of " + path.string());
#else
    std::filesystem::last_write_time(path, time);
#endif
}

std::string list_directory(const std::filesystem::path& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the listing comparable with a literal,
    // such as "a b" for files b and a.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names) listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::filesystem::path utf8_path(std::string_view text) { return platform::filesystem_path(text); }
std::string utf8_text(const std::filesystem::path& path) { return platform::held_name(path); }

#ifdef _WIN32
std::string build_path(const std::string& path) { return wine::windows_path(path); }
#else
std::string build_path(const std::string& path) { return path; }
#endif

std::string xlatsrc_binary() { return build_path(XLATSRC_BINARY); }
std::filesystem::path source_dir() { return build_path(XLATSRC_SOURCE_DIR); }

std::vector<std::string> xlatsrc_command() {
    std::vector<std::string> command;
#ifdef XLATSRC_EMULATOR
    // The emulator's words, separated by spaces.
    const std::string_view words = XLATSRC_EMULATOR;
    for (std::size_t start = 0; start < words.size();) {
        // Without a further space, find gives npos and min cuts it to the end. "a  b" yields "a",
        // an empty word that is skipped, then "b".
        const std::size_t end = std::min(words.find(' ', start), words.size());
        if (end > start) command.emplace_back(words.substr(start, end - start));
        start = end + 1;
    }
#endif
    command.push_back(xlatsrc_binary());
    return command;
}

}  // namespace xlatsrc::test
