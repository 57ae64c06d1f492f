// The operating-system calls for files, paths and the environment, implemented
// once per platform (platform_posix.cpp, platform_windows.cpp); the other
// headers here offer the rest (console, process, mirror_directory,
// signal_cleanup, whole_file). File names are the narrow strings of the
// command line: on POSIX its bytes, used unchanged; on Windows the UTF-8 form
// of its UTF-16 arguments, which every call converts back, so that no name is
// lost to the ANSI code page.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/locale.hpp"

namespace xlatsrc::platform {

// Whether paths are Windows paths (a backslash separates, "C:" leads).
#ifdef _WIN32
inline constexpr bool windows_paths = true;
#else
inline constexpr bool windows_paths = false;
#endif

using native_file = std::intptr_t;
inline constexpr native_file no_file = -1;

// A modification time at the full resolution the file system records.
struct file_time {
    std::int64_t seconds;
    std::int64_t fraction;  // nanoseconds on POSIX, 100 ns units on Windows
    auto operator<=>(const file_time&) const = default;
};

std::optional<file_time> modification_time(const std::string& path);

// Holds each standard descriptor that the process was started without with
// the null device, so that no file the program opens later takes its place
// (a definition file read as standard input, say); reading or writing it
// still fails as on the closed one. Called first in each program's entry point.
void open_standard_streams();

native_file open_for_reading(const std::string& path);
// The process's standard input and output, which the program never closes.
native_file standard_input();
native_file standard_output();
// The count read, 0 at the end, nothing on a failed read.
std::optional<std::size_t> read_some(native_file file, std::span<unsigned char> buffer);
bool write_all(native_file file, std::string_view bytes);
// False when the file's data could not be completed.
bool close_file(native_file file);
// The size of an open file, where the system tells it.
std::optional<std::uint64_t> file_size(native_file file);

// Has the memory that the program allocates from then on come in large
// pages where the system offers them: for a run that builds large tables,
// whose pages would otherwise each cost a fault when first written.
void prefer_large_pages();

// The file that an ordinary open of `path` for writing reaches: the path
// itself, or the final target of its symbolic links, followed only as far as
// the system lets such an open follow them. Nothing where that open could
// not reach a file to write: a loop of links, a link the system refuses to
// follow (one in a sticky directory planted by another user, where the
// system protects links so), a directory.
std::optional<std::string> resolve_output_path(const std::string& path);

// Whether `path` names an existing regular file (links followed).
bool is_regular_file(const std::string& path);

// Whether `path` names something that exists and is not a regular file (a
// device, a FIFO), which is written in place rather than replaced.
bool is_special_file(const std::string& path);
native_file open_special_for_writing(const std::string& path);

// A new file in the directory of `target` that only this process can read
// until give_final_permissions widens it, held so that no other run takes it
// for abandoned. Where the file system allows it, the file has no name
// (`path` is empty) until name_temporary gives it one, so that a run killed
// before then leaves nothing behind; else it has a unique name from the
// start, of the form temporary_name.hpp describes, and fits wherever
// `target` does.
struct temporary_file {
    native_file file;
    std::string path;
};
std::optional<temporary_file> create_temporary_beside(const std::string& target);
// Gives an unnamed temporary file, still open, a unique name in the directory
// of `target`: that name, or nothing on failure.
std::optional<std::string> name_temporary(native_file file, const std::string& target);
// Gives a temporary file the permissions `target` has, or those of an
// ordinary new file when it is missing; the owner and group too, where the
// process may give them. The bits that run a program as its owner or group
// are kept only where the owner and group are the target's. False on failure.
bool give_final_permissions(native_file file, const std::string& target);
// Removes the temporary files that runs killed while writing an output in the
// directory of `target` left there: files of this user, of the temporary
// form, that no run holds and that have not been written for a minute.
// Nothing else is ever removed.
void remove_abandoned_temporaries(const std::string& target);

// Whether an existing `path` may be written by this process (true when it is missing).
bool may_replace(const std::string& path);
// Renames `from` over `to` in one step.
bool replace_file(const std::string& from, const std::string& to);
void remove_file(const std::string& path);

// Writes `bytes` as the file `relative` below the directory `root`, making
// the directories on the way: `relative` is names apart by '/' (or '\\' on
// Windows), none of them empty, "." or "..", so the file stays below
// `root`. On POSIX no link is followed and no existing file written into: the
// directories are made one by one from `root`'s own, the file written to an
// exclusive temporary beside it that is then renamed over the name. False,
// with last_error_text() telling why, on failure.
bool write_below(const std::string& root, const std::string& relative, std::string_view bytes);
// Makes the directory `relative` below `root` and those on the way, as
// write_below does. False on failure.
bool make_directories_below(const std::string& root, const std::string& relative);
// Makes `name` in the directory `relative` below `root` (made as
// write_below makes it) a symbolic link to `target`, or finds it one
// already. False on failure, and on Windows, which the mirror does without.
bool link_below(const std::string& root, const std::string& relative, const std::string& name,
                const std::string& target);

// The std::filesystem path of a name held as the driver holds it (on
// Windows through UTF-16: mingw's std::filesystem would read narrow text in
// the ANSI code page), and the name held for a path.
std::filesystem::path filesystem_path(std::string_view name);
std::string held_name(const std::filesystem::path& path);
// What follows the last directory separator of `path` ('/', on Windows '\\' too).
std::string base_name(const std::string& path);

// The absolute path of the running program's own file, with symbolic links
// resolved (whatever argument 0 says); nothing when the system cannot tell.
std::optional<std::string> executable_path();

#ifndef _WIN32
// The system's temporary directory: $TMPDIR when it is an absolute path,
// else /tmp. (The Windows calls ask the system for theirs.)
std::string temporary_directory();
#endif

// Standard error written as the bytes given from now on: on Windows no CR
// added before each LF, so that a compiler's CR LF lines pass through as
// they came. The end of a line of the program's own there is line_end.
void write_errors_unchanged();
inline constexpr std::string_view line_end = windows_paths ? "\r\n" : "\n";

// Whether `stream` writes to a terminal (a console window on Windows).
bool is_terminal(std::FILE* stream);
// The encoding of the file names the driver holds: the locale's on POSIX,
// UTF-8 on Windows (from_wide).
const encoding& file_name_encoding(const encoding& locale_encoding);

// The user's locale as the environment gives it.
locale_environment environment_locale();
// Where environment_locale took the name from, for messages: "LC_ALL",
// "LC_CTYPE", "LANG", "the ANSI code page"; empty when nothing named one.
std::string environment_locale_origin();

// The system's reason why the call that failed last failed, in English
// ("No such file or directory", "Permission denied", "No space left on
// device"): for a message, right after the failure.
std::string last_error_text();

#ifdef _WIN32
// The UTF-8 form in which the driver holds a name that Windows gives in
// UTF-16 (an argument, a path); a lone surrogate is kept, so that the name
// comes back unchanged.
std::string from_wide(std::wstring_view name);
// The UTF-16 form of a name held in UTF-8, for the "W" functions.
std::wstring to_wide(std::string_view name);
#endif

}  // namespace xlatsrc::platform
