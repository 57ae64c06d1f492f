// Temporary directories and whole-file reads and writes for tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace xlatsrc::test {

// A fresh directory, removed with everything in it when the object goes.
class temp_dir {
public:
    temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    ~temp_dir();

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the directory, as a string.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// Sets the modification time of a file or directory at the file system's
// full resolution (on Windows, std::filesystem keeps whole seconds only).
void set_modification_time(const std::filesystem::path& path, std::filesystem::file_time_type time);

// A path named by the tests' UTF-8 text, and the text of a path. On Windows
// they go through UTF-16: mingw's std::filesystem takes narrow text byte by
// byte, as Latin-1, and gives it back in UTF-8.
std::filesystem::path utf8_path(std::string_view text);
std::string utf8_text(const std::filesystem::path& path);

// The names in a directory, sorted.
std::string list_directory(const std::filesystem::path& path);

// A path that the build names, as the tests' programs know it: under wine
// the build's paths are Unix paths, which Windows programs know by other names.
std::string build_path(const std::string& path);

// The built program and the source tree, as the build passes them in.
std::string xlatsrc_binary();
std::filesystem::path source_dir();

// The command that runs the built program: the program, after the emulator
// that a cross build for another processor runs the programs under.
std::vector<std::string> xlatsrc_command();

}  // namespace xlatsrc::test
